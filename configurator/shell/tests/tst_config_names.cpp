/*
 * Checks the rules for configuration names, which are also folder names: which ones are portable,
 * how an existing folder is found and listed, and how a name is searched in a list. The functions
 * take their input as arguments, so the tests share no state, and the two that need folders make
 * them in a temporary one.
 */
#include "shell/config_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace config_names;

class TestConfigNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void portable_data();
    void portable();
    void existing_folder_found_ignoring_case();
    void listing_sorted_without_hidden_or_files();
    void search_ignores_case_of_ascii_letters_only();
};

void TestConfigNames::portable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "Plant A" << true;
    QTest::newRow("digits and dash") << "line-12_b" << true;
    QTest::newRow("inner dot") << "v1.2" << true;
    QTest::newRow("accented") << QString::fromUtf8("Förderband") << true;
    QTest::newRow("device name inside") << "CONVEYOR" << true;
    // Windows reserves COM1 to COM9; two digits make an ordinary name.
    QTest::newRow("COM10 is not reserved") << "COM10" << true;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("dot") << "." << false;
    // Two dots climb a level only when they are the complete name, so inside a name they are
    // allowed.
    QTest::newRow("dot dot inside") << "a..b" << true;
    QTest::newRow("dots inside") << "v1...2" << true;
    QTest::newRow("dot dot then separator") << "a../b" << false;
    QTest::newRow("climbing backslash") << "..\\x" << false;
    QTest::newRow("climbing") << "../x" << false;
    QTest::newRow("leading dot hides it") << ".x" << false;
    QTest::newRow("colon") << "a:b" << false;
    QTest::newRow("question mark") << "what?" << false;
    QTest::newRow("star") << "a*" << false;
    QTest::newRow("quote") << "a\"b" << false;
    QTest::newRow("angle") << "a<b" << false;
    QTest::newRow("pipe") << "a|b" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("trailing dot") << "abc." << false;
    QTest::newRow("trailing blank") << "abc " << false;
    QTest::newRow("CON") << "CON" << false;
    QTest::newRow("lower nul") << "nul" << false;
    // Windows ignores the extension of a reserved device name, so adding one does not help.
    QTest::newRow("COM1 with extension") << "com1.txt" << false;
    QTest::newRow("LPT9") << "LPT9" << false;
}

void TestConfigNames::portable() {
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QCOMPARE(isPortableName(name), ok);
}

// The result is the name as it is spelled on disk, whatever spelling was asked for. The complete
// name must match: Plan does not find Plant.
void TestConfigNames::existing_folder_found_ignoring_case() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Plant")));
    QCOMPARE(findIgnoringCase(dir.path(), QStringLiteral("PLANT")), QStringLiteral("Plant"));
    QCOMPARE(findIgnoringCase(dir.path(), QStringLiteral("plant")), QStringLiteral("Plant"));
    QVERIFY(findIgnoringCase(dir.path(), QStringLiteral("Plan")).isEmpty());
}

void TestConfigNames::listing_sorted_without_hidden_or_files() {
    QTemporaryDir dir;
    QDir d(dir.path());
    // Sorting by character code would put Delta before beta; the expected order ignores case.
    for (const char *name : {"beta", "Alpha", "gamma", "Delta", ".hidden"})
        QVERIFY(d.mkdir(QString::fromLatin1(name)));
    QFile file(d.filePath(QStringLiteral("notes.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(listConfigurations(dir.path()), QStringList({QStringLiteral("Alpha"), QStringLiteral("beta"),
                                                          QStringLiteral("Delta"), QStringLiteral("gamma")}));
    // A folder that does not exist gives an empty list, like one without configurations.
    QVERIFY(listConfigurations(d.filePath(QStringLiteral("missing"))).isEmpty());
}

void TestConfigNames::search_ignores_case_of_ascii_letters_only() {
    // Alpha and ALPHA both match the first search, and the first index wins. Ü and ü count as
    // different letters, so über is not found, and an empty name gives -1.
    const QStringList SL{QStringLiteral("Alpha"), QString::fromUtf8("Über"), QStringLiteral("ALPHA")};
    QCOMPARE(Search_Open_Conf(SL, QStringLiteral("aLpHa")), 0);
    QCOMPARE(Search_Open_Conf(SL, QString::fromUtf8("Über")), 1);
    QCOMPARE(Search_Open_Conf(SL, QString::fromUtf8("über")), -1);
    QCOMPARE(Search_Open_Conf(SL, QString()), -1);
}

QTEST_GUILESS_MAIN(TestConfigNames)
#include "tst_config_names.moc"
