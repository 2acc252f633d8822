/*
 * Checks which language files are offered, how many pages they fill and which flag belongs to
 * each. The tests create real files in a temporary folder of their own, since the answers depend
 * on names, file types and permissions on disk. A listed file name is cut to its stem, and the
 * stem is then used to find the flag, as the last test does in one go. Rows that need names
 * differing only in case are skipped on Windows.
 */
#include "lang/language_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates the file or empties an existing one, then writes one line. Where names ignore case, two
// spellings would therefore end up as one file.
void touch(const QString &path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("STR12 = x\n");
}

} // namespace

class TestLanguageList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lists_language_files_sorted_ignoring_case();
    void read_only_file_is_not_offered();
    void pages_data();
    void pages();
    void flag_falls_back_to_default_then_none();
    void ending_in_any_case_data();
    void ending_in_any_case();
};

void TestLanguageList::lists_language_files_sorted_ignoring_case() {
    QTemporaryDir dir;
    QDir d(dir.path());
    for (const char *name : {"italiano.lng", "Deutsch.lng", "English.lng", "README.txt", "Espanol.LNG"})
        touch(d.filePath(QString::fromLatin1(name)));
    // A folder with the right ending must be left out of the list, as must README.txt.
    QVERIFY(d.mkdir(QStringLiteral("Folder.lng")));
    QCOMPARE(language_list::Create_Lang_List(dir.path()),
             QStringList({QStringLiteral("Deutsch.lng"), QStringLiteral("English.lng"),
                          QStringLiteral("Espanol.LNG"), QStringLiteral("italiano.lng")}));
    // stemOf cuts four characters whatever their case: 11 less 4 leaves the 7 of "Espanol".
    QCOMPARE(language_list::stemOf(QStringLiteral("Espanol.LNG")), QStringLiteral("Espanol"));
    // A folder that does not exist gives an empty list.
    QVERIFY(language_list::Create_Lang_List(d.filePath(QStringLiteral("missing"))).isEmpty());
}

void TestLanguageList::read_only_file_is_not_offered() {
    QTemporaryDir dir;
    QDir d(dir.path());
    touch(d.filePath(QStringLiteral("English.lng")));
    touch(d.filePath(QStringLiteral("Locked.lng")));
    // Only the permission bit is read, so this holds for root too.
    QFile::setPermissions(d.filePath(QStringLiteral("Locked.lng")), QFile::ReadOwner | QFile::ReadGroup);
    QCOMPARE(language_list::Create_Lang_List(dir.path()), QStringList({QStringLiteral("English.lng")}));
}

// The rows sit on both sides of each page limit. pageCount adds 5 before dividing by 6: 6 gives 11
// / 6 = 1, 7 gives 12 / 6 = 2, and 0 gives 5 / 6 = 0.
void TestLanguageList::pages_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("six") << 6 << 1;
    QTest::newRow("seven") << 7 << 2;
    QTest::newRow("twelve") << 12 << 2;
    QTest::newRow("thirteen") << 13 << 3;
}

void TestLanguageList::pages() {
    QFETCH(int, count);
    QFETCH(int, pages);
    QCOMPARE(language_list::pageCount(count), pages);
}

// The files are added step by step, so each call sees one more candidate: first none, then the
// default flag, then the language's own flag, which wins. No language file is needed for the
// lookup.
void TestLanguageList::flag_falls_back_to_default_then_none() {
    QTemporaryDir dir;
    QDir d(dir.path());
    QVERIFY(language_list::flagPath(dir.path(), QStringLiteral("German")).isEmpty());
    touch(d.filePath(QStringLiteral("DefaultFlag.bmp")));
    QCOMPARE(language_list::flagPath(dir.path(), QStringLiteral("German")),
             d.filePath(QStringLiteral("DefaultFlag.bmp")));
    touch(d.filePath(QStringLiteral("German.bmp")));
    QCOMPARE(language_list::flagPath(dir.path(), QStringLiteral("German")),
             d.filePath(QStringLiteral("German.bmp")));
}

// Files copied from Windows keep endings in any case; the listed file is the one a click opens.
void TestLanguageList::ending_in_any_case_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("flag"); // of the first listed stem
    QTest::addColumn<bool>("caseCounts"); // holds where names differing in case are different files
    QTest::newRow("upper ending") << QStringList{"Upper.LNG", "Upper.BMP"} << QStringList{"Upper.LNG"}
                                  << "Upper.BMP" << false;
    QTest::newRow("mixed ending") << QStringList{"Mixed.Lng", "Mixed.bMp"} << QStringList{"Mixed.Lng"}
                                  << "Mixed.bMp" << false;
    // The default flag's name must match in case; just its ending is free. DEFAULTFLAG.BMP is
    // therefore passed over.
    QTest::newRow("default flag in upper case")
        << QStringList{"Upper.LNG", "DEFAULTFLAG.BMP", "DefaultFlag.BMP"} << QStringList{"Upper.LNG"}
        << "DefaultFlag.BMP" << true;
    // When both spellings of an ending exist, the lower-case one is taken, for the language file
    // and for the flag.
    QTest::newRow("exact spelling wins") << QStringList{"Twice.LNG", "Twice.lng", "Twice.bmp", "Twice.BMP"}
                                         << QStringList{"Twice.lng"} << "Twice.bmp" << true;
    // UPPER.bmp is not the flag of "upper", and there is no default flag, so the expected result
    // is empty.
    QTest::newRow("stem keeps its case")
        << QStringList{"upper.LNG", "UPPER.bmp"} << QStringList{"upper.LNG"} << "" << true;
}

void TestLanguageList::ending_in_any_case() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, listed);
    QFETCH(QString, flag);
    QFETCH(bool, caseCounts);
#ifdef Q_OS_WIN
    // On Windows the second name of such a pair would overwrite the first, and the expected lists
    // could not come out.
    if (caseCounts)
        QSKIP("Windows' file names ignore case: these names are one file there, or the stem matches");
#else
    // The column is read on all platforms but used on Windows only; this keeps the compiler from
    // warning elsewhere.
    Q_UNUSED(caseCounts);
#endif
    QTemporaryDir dir;
    QDir d(dir.path());
    for (const QString &name : files)
        touch(d.filePath(name));
    QCOMPARE(language_list::Create_Lang_List(dir.path()), listed);
    // first() needs a list that is not empty. The comparison above ends the test on a mismatch,
    // and each row expects one file.
    const QString stem = language_list::stemOf(listed.first());
    // An empty flag column means no picture. It is not passed through filePath, which would give
    // the folder's path for an empty name.
    QCOMPARE(language_list::flagPath(dir.path(), stem), flag.isEmpty() ? QString() : d.filePath(flag));
}

QTEST_GUILESS_MAIN(TestLanguageList)
#include "tst_language_list.moc"
