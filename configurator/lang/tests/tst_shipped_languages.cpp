#include "lang/default_lang.h"
#include "lang/lang_file.h"
#include "lang/lang_ids.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

// The translations shipped in LANGUAGE, read as the program reads them.
class TestShippedLanguages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void every_text_is_translated_and_keeps_its_form_data();
    void every_text_is_translated_and_keeps_its_form();
};

namespace {

QStringList placeholders(const QString &text) {
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch &m : marker.globalMatch(text))
        found << m.captured();
    std::sort(found.begin(), found.end());
    return found;
}

// Not a text of the program, so a line the file does not name shows as such.
const QString kUnset = QStringLiteral("\x01unset");

} // namespace

void TestShippedLanguages::every_text_is_translated_and_keeps_its_form_data() {
    QTest::addColumn<QString>("file");
    // Texts that are the same word in that language, or a name kept as it is.
    QTest::addColumn<QStringList>("sameAsEnglish");
    const QStringList everywhere = {" ", " / ", " CANopen ", " Ethernet ", "Cob-ID", "Ping", "Firmware"};
    QTest::newRow("German") << "German.lng"
                            << everywhere + QStringList{"OK", "Information", "Baudrate", "GATEWAY", "Port", "Phase"};
    QTest::newRow("French") << "French.lng"
                            << everywhere + QStringList{"OK", "Options", "Page ", "Configuration", "Port",
                                                            "Images", "Phase", "Verdict"};
    QTest::newRow("Italian") << "Italian.lng" << everywhere + QStringList{"OK", "GATEWAY", "?", "%1 byte", "no", "File"};
    QTest::newRow("Spanish") << "Spanish.lng" << everywhere + QStringList{"?", "%1 byte", "%1 bytes", "no"};
}

void TestShippedLanguages::every_text_is_translated_and_keeps_its_form() {
    QFETCH(QString, file);
    QFETCH(QStringList, sameAsEnglish);
    const QStringList english = defaultLangTexts() + defaultOwnTexts();
    QStringList table(L::Lang_Count, kUnset);
    QStringList own(T::ownTextCount, kUnset);
    QList<LangLineIssue> ignored;
    QString error;
    QVERIFY2(Load_Lang_File(table, L::Lang_Count, own,
                            QDir(QStringLiteral(SW_LANGUAGE_SOURCES)).filePath(file), &ignored, &error),
             qPrintable(error));
    for (const LangLineIssue &issue : ignored)
        QFAIL(qPrintable(QStringLiteral("line %1 ignored (%2): %3").arg(issue.Line).arg(issue.Reason, issue.Text)));
    const QStringList texts = table + own;
    QCOMPARE(texts.size(), english.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        const QString &en = english.at(i);
        const QString where = i < L::Lang_Count ? QStringLiteral("STR%1").arg(i)
                                                : QStringLiteral("TXT%1").arg(i - L::Lang_Count);
        const QByteArray what = (where + QStringLiteral(" [") + text + QStringLiteral("]")).toUtf8();
        QVERIFY2(text != kUnset, what);
        QVERIFY2(text != en || sameAsEnglish.contains(en), what);
        QVERIFY2(placeholders(text) == placeholders(en), what);
        QVERIFY2(text.count(u'\n') == en.count(u'\n'), what);
        QVERIFY2(text.count(u'&') == en.count(u'&'), what);
        // Texts are joined with names and numbers at these blanks. A language may add words after
        // the last name (German puts the verb there), never take a blank away.
        QVERIFY2(!en.startsWith(u' ') || text.startsWith(u' '), what);
        QVERIFY2(!en.endsWith(u' ') || text.endsWith(u' '), what);
    }
}

QTEST_GUILESS_MAIN(TestShippedLanguages)
#include "tst_shipped_languages.moc"
