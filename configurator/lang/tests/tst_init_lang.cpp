/*
 * Checks how Init_Lang turns the language name in AppState into loaded texts. Each test writes
 * small language files into a temporary LANGUAGE folder, sets Language_Name, calls Init_Lang and
 * reads the result back from the same state. Expected values differ by source, "Begin" for the
 * built-in text and "Start" for English.lng, so a test can tell which one was used. The name is
 * checked too, because a fallback rewrites it to "English".
 */
#include "core/app_state.h"
#include "lang/default_lang.h"
#include "lang/init_lang.h"
#include "lang/lang_ids.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failed check in here returns from this helper only; the calling test is marked as failed but
// runs on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestInitLang : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void chosen_language_applies();
    void missing_language_falls_back_to_english_file();
    void no_files_gives_built_in_english();
    void second_language_starts_from_english();
    void folder_named_like_a_file_falls_back();
    void ending_in_any_case_applies_and_stays();
    void name_cannot_leave_the_folder_data();
    void name_cannot_leave_the_folder();

private:
    QTemporaryDir m_dir;
    AppState m_state;
};

// Qt Test calls this before each test function and each data row. The temporary folder is shared
// by them all, so LANGUAGE is emptied and the state renewed to keep files and texts of one test
// out of the next.
void TestInitLang::init() {
    QVERIFY(m_dir.isValid());
    const QDir base(m_dir.path());
    QDir(base.filePath("LANGUAGE")).removeRecursively();
    QVERIFY(base.mkpath("LANGUAGE"));
    m_state = AppState{};
    m_state.Language_Dir = base.filePath("LANGUAGE");
    // One stale entry shows that loading replaces the table and does not merely add to it.
    m_state.SL_Lang = QStringList{QStringLiteral("stale")};
}

void TestInitLang::chosen_language_applies() {
    writeFile(m_state.Language_Dir + "/Deutsch.lng", "STR0 = Anfang\nTXT5 = Nichts importiert.\n");
    writeFile(m_state.Language_Dir + "/English.lng", "STR0 = Start\nTXT5 = Not imported.\n");
    m_state.Language_Name = "Deutsch";
    Init_Lang(m_state);
    QCOMPARE(m_state.Language_Name, QStringLiteral("Deutsch"));
    QCOMPARE(m_state.Lang_Count, 162);
    QCOMPARE(m_state.SL_Lang.size(), 162);
    QCOMPARE(m_state.SL_Lang[L::mainBegin], QStringLiteral("Anfang"));
    QCOMPARE(m_state.ownTexts.size(), T::ownTextCount);
    QCOMPARE(m_state.ownTexts[T::pdoImportNothing], QStringLiteral("Nichts importiert."));
    // Deutsch.lng sets only TXT5, so TXT6 has to keep its built-in English text.
    QCOMPARE(m_state.ownTexts[T::pdoImportNoPdo], defaultOwnTexts().at(T::pdoImportNoPdo));
}

void TestInitLang::missing_language_falls_back_to_english_file() {
    writeFile(m_state.Language_Dir + "/English.lng", "STR0 = Start\n");
    m_state.Language_Name = "Klingon";
    Init_Lang(m_state);
    QCOMPARE(m_state.Language_Name, QStringLiteral("English"));
    // "Start" comes from English.lng; the built-in text would be "Begin". The fallback thus reads
    // the file when there is one.
    QCOMPARE(m_state.SL_Lang[L::mainBegin], QStringLiteral("Start"));
}

// With no English.lng either, both lists equal the built-in texts and the name still becomes
// "English".
void TestInitLang::no_files_gives_built_in_english() {
    m_state.Language_Name = "Deutsch";
    Init_Lang(m_state);
    QCOMPARE(m_state.Language_Name, QStringLiteral("English"));
    QCOMPARE(m_state.SL_Lang, defaultLangTexts());
    QCOMPARE(m_state.ownTexts, defaultOwnTexts());
}

void TestInitLang::second_language_starts_from_english() {
    writeFile(m_state.Language_Dir + "/Deutsch.lng",
              "STR0 = Anfang\nSTR1 = Schritt 1\nTXT5 = Nichts importiert.\n");
    writeFile(m_state.Language_Dir + "/Italiano.lng", "STR0 = Inizio\n");
    m_state.Language_Name = "Deutsch";
    Init_Lang(m_state);
    m_state.Language_Name = "Italiano";
    Init_Lang(m_state);
    QCOMPARE(m_state.SL_Lang[L::mainBegin], QStringLiteral("Inizio"));
    // German had set entry 1 to "Schritt 1" and Italiano.lng does not name it. Without a fresh
    // start from English the German words would remain.
    QCOMPARE(m_state.SL_Lang[L::mainStep1], QStringLiteral("Step 1"));
    QCOMPARE(m_state.ownTexts, defaultOwnTexts());
}

void TestInitLang::folder_named_like_a_file_falls_back() {
    // A folder passes a mere test for existence but cannot be read as a language file, so the name
    // must fall back.
    QVERIFY(QDir(m_state.Language_Dir).mkdir("Deutsch.lng"));
    m_state.Language_Name = "Deutsch";
    Init_Lang(m_state);
    QCOMPARE(m_state.Language_Name, QStringLiteral("English"));
    QCOMPARE(m_state.SL_Lang, defaultLangTexts());
}

void TestInitLang::ending_in_any_case_applies_and_stays() {
    writeFile(m_state.Language_Dir + "/Upper.LNG", "STR0 = Oben\n");
    writeFile(m_state.Language_Dir + "/English.lng", "STR0 = Start\n");
    m_state.Language_Name = "Upper";
    Init_Lang(m_state);
    // Kept, so the settings file names it again and the next start loads it again.
    QCOMPARE(m_state.Language_Name, QStringLiteral("Upper"));
    QCOMPARE(m_state.SL_Lang[L::mainBegin], QStringLiteral("Oben"));

    // Only the ending may differ in case. The name itself is matched as the file system does it,
    // hence the two outcomes below.
    m_state.Language_Name = "upper";
    Init_Lang(m_state);
#ifdef Q_OS_WIN
    // Windows' file names ignore case: "upper" opens Upper.LNG.
    QCOMPARE(m_state.Language_Name, QStringLiteral("upper"));
    QCOMPARE(m_state.SL_Lang[L::mainBegin], QStringLiteral("Oben"));
#else
    QCOMPARE(m_state.Language_Name, QStringLiteral("English"));
    QCOMPARE(m_state.SL_Lang[L::mainBegin], QStringLiteral("Start"));
#endif
}

void TestInitLang::name_cannot_leave_the_folder_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../Outside";
    QTest::newRow("backslash") << "..\\Outside";
    QTest::newRow("empty") << "";
}

void TestInitLang::name_cannot_leave_the_folder() {
    QFETCH(QString, name);
    // Lies one level above LANGUAGE, exactly where "../Outside" with ".lng" added would lead.
    writeFile(m_dir.filePath("Outside.lng"), "STR0 = outside\n");
    // This is the file an empty name would open once the ending is added.
    writeFile(m_state.Language_Dir + "/.lng", "STR0 = hidden\n");
    m_state.Language_Name = name;
    Init_Lang(m_state);
    QCOMPARE(m_state.Language_Name, QStringLiteral("English"));
    // No English.lng exists here, so "Begin" proves that the built-in text is in use and neither
    // "outside" nor "hidden" was loaded.
    QCOMPARE(m_state.SL_Lang[L::mainBegin], QStringLiteral("Begin"));
}

QTEST_GUILESS_MAIN(TestInitLang)
#include "tst_init_lang.moc"
