/*
 * Pins the built-in English texts that the language files are laid over. One group of tests checks
 * the size of the 162-entry table, sample entries and the blanks at their ends; the other checks
 * the own texts, their numbers and whether a language file could hold them. The data functions
 * supply rows of number and expected text, and the function of the same name without "_data" runs
 * once for each row.
 */
#include "lang/default_lang.h"
#include "lang/lang_ids.h"

#include <QSet>
#include <QTest>

class TestDefaultLang : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fills_exactly_the_table();
    void texts_data();
    void texts();
    void blanks_at_the_ends();
    void own_texts_keep_their_numbers_data();
    void own_texts_keep_their_numbers();
    void own_texts_fit_a_language_file();
};

void TestDefaultLang::fills_exactly_the_table() {
    // Starts with 300 filled entries, more than the table holds, so the test fails if old entries
    // survive or new ones are appended after them.
    QStringList table(300, QStringLiteral("left over"));
    int count = 0;
    Fill_Default_Lang(table, count);
    QCOMPARE(count, 162);
    QCOMPARE(table.size(), 162);
    // The literal 162 is compared with the constant as well, so changing Lang_Count alone does not
    // pass.
    QCOMPARE(L::Lang_Count, 162);
    for (const QString &text : table)
        QVERIFY(!text.isEmpty());
}

void TestDefaultLang::texts_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("first") << int(L::mainBegin) << "Begin";
    QTest::newRow("9 trailing blank") << int(L::mainConfNone) << "None Configuration Opened ";
    QTest::newRow("11") << int(L::mainConfOpened) << "Opened Configuration of the Converter : ";
    QTest::newRow("18") << int(L::mainErrProjectNotValid) << "Error! Project not Valid";
    // The two unused entries hold one blank and not an empty text, which the check for empty
    // entries above would refuse.
    QTest::newRow("23 one blank") << int(L::unused23) << " ";
    QTest::newRow("24 one blank") << int(L::unused24) << " ";
    QTest::newRow("35 spelled right") << int(L::openConfListHeading) << "List of Available Configurations";
    QTest::newRow("44") << int(L::optionsPageOf) << " / ";
    QTest::newRow("57 spelled right") << int(L::tcpTitle) << "Update Firmware from Ethernet (UDP)";
    QTest::newRow("94") << int(L::parGenSelectDevice) << " Select Device ";
    QTest::newRow("113") << int(L::parGenErrSDOTimeOut)
                         << "Error CANopen!! TimeOut SDO must be between 0 and 100000";
    QTest::newRow("140") << int(L::rPdoErrCobID) << "!! Cob-ID must be between 0x181 and 0x57F";
    QTest::newRow("153 unused") << int(L::tPdoColOnChange) << "On Change";
    QTest::newRow("160") << int(L::tPdoErrTimer) << "!! Timer must be between 0 and 100000000 ms";
    QTest::newRow("last") << int(L::tPdoAskDeleteRow) << "Are you sure to delete the Row number ";
}

void TestDefaultLang::texts() {
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(defaultLangTexts().at(index), text);
}

// A lost or added blank is invisible in review; these are the entries that carry one at an end.
void TestDefaultLang::blanks_at_the_ends() {
    // Indices of the entries that start or end with a blank. Whoever adds or removes such a blank
    // on purpose has to change this set as well.
    const QSet<int> expected{9, 11, 23, 24, 42, 43, 44, 54, 55, 58, 94, 97, 103, 139, 143, 157, 161};
    const QStringList table = defaultLangTexts();
    QSet<int> found;
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].startsWith(u' ') || table[i].endsWith(u' '))
            found.insert(i);
        // Two blanks in a row are refused anywhere in a text, so an entry cannot gain a second
        // blank at an end unnoticed by the set.
        QVERIFY2(!table[i].contains(QLatin1String("  ")), qPrintable(QString::number(i)));
    }
    // Comparing whole sets catches both directions: a lost blank leaves an index missing, an added
    // one brings an extra index.
    QCOMPARE(found, expected);
}

// Language files name own texts by number: a renumbered text would take another's translation.
void TestDefaultLang::own_texts_keep_their_numbers_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("first") << 0 << QString::fromUtf16(u"Import from data sheet\u2026");
    QTest::newRow("same Cob-ID") << 7 << "Same Cob-ID as row %1";
    QTest::newRow("program not started") << 8 << "Error!!! The program %1 could not be started: %2";
    QTest::newRow("last") << 19 << "Error CANopen!! Network start must be 0 or 1";
}

void TestDefaultLang::own_texts_keep_their_numbers() {
    QFETCH(int, number);
    QFETCH(QString, text);
    // A failed comparison leaves the function, so at() below is not reached with a list of the
    // wrong length.
    QCOMPARE(defaultOwnTexts().size(), T::ownTextCount);
    QCOMPARE(defaultOwnTexts().at(number), text);
}

// A text that a language file cannot carry would stay English in every language.
void TestDefaultLang::own_texts_fit_a_language_file() {
    const QStringList texts = defaultOwnTexts();
    // An empty text is let through as a reserved number except in the last place, where it would
    // only lengthen the list.
    for (int i = 0; i < texts.size(); ++i) {
        const QString &t = texts[i];
        // A number held for a text still to come has none yet.
        if (t.isEmpty() && i < texts.size() - 1)
            continue;
        // A language file gives each text one line, so a line break inside would cut it off. The
        // index is printed on failure because the text itself may be empty.
        QVERIFY2(!t.isEmpty() && !t.contains(u'\n') && !t.contains(u'\r') && !t.contains(QChar(0xB6)) &&
                     !t.contains(QLatin1String("/#/")),
                 qPrintable(QString::number(i)));
    }
}

QTEST_GUILESS_MAIN(TestDefaultLang)
#include "tst_default_lang.moc"
