/*
 * Checks what initAppState makes of the folders and settings file it finds at program start. Each
 * test lays out a small installation in a temporary folder, picks the base folders with
 * chooseBaseFolders, runs initAppState and then inspects both AppState and the disk. Files and
 * folders have to be in place before initAppState runs, since that call is what reads them.
 * Settings files are mostly produced with settingsXml, so these tests also depend on the writer
 * and the reader agreeing.
 */
#include "core/app_state.h"
#include "core/base_folders.h"
#include "lang/default_lang.h"
#include "lang/lang_ids.h"
#include "shell/app_startup.h"
#include "shell/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A failed check leaves just this helper: the test is marked as failed, but its remaining lines
// still run.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// The fixture members are shared by the tests and rebuilt by init, so no test depends on what
// another one left behind.
class TestAppStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each test function, and again before each data row.
    void init();
    void first_start_in_empty_folder();
    void remembered_configuration_opens();
    void deleted_configuration_is_remembered_not_active();
    void names_outside_projects_never_activate_data();
    void names_outside_projects_never_activate();
    void saved_language_applies_or_falls_back_data();
    void saved_language_applies_or_falls_back();
    void malformed_settings_give_defaults();
    void read_only_program_folder();
    void per_user_first_start_takes_shipped_languages();

private:
    // The predicate says yes to any path, which keeps projects, languages and settings beside
    // m_exe. The tests that pass one answering no get the per-user folder instead.
    BaseFolders besideProgram() const {
        return chooseBaseFolders(
            m_exe, [](const QString &) { return true; }, QString(), QString());
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_exe;
    AppState m_state;
};

void TestAppStartup::init() {
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder from
    // disk.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The program sits one level down, leaving room beside it for the "home" and "share" trees of
    // the per-user tests.
    m_exe = m_dir->filePath("bin");
    QVERIFY(QDir().mkpath(m_exe));
    m_state = AppState{};
}

void TestAppStartup::first_start_in_empty_folder() {
    // A leftover value shows that initAppState really clears Project_Dir; starting from an empty
    // one would prove nothing.
    m_state.Project_Dir = "/stale";
    initAppState(m_state, besideProgram());
    for (const char *name : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY2(QFileInfo(QDir(m_exe).filePath(name)).isDir(), name);
    QCOMPARE(m_state.Exe_Dir, m_exe);
    QCOMPARE(m_state.Projects_Dir, m_exe + "/PROJECTS");
    QCOMPARE(m_state.settingsDir, m_exe);
    QCOMPARE(m_state.Last_IP, QStringLiteral("192.168.2.205"));
    QCOMPARE(m_state.Language_Name, QStringLiteral("English"));
    QVERIFY(!m_state.Enable_Internet);
    QVERIFY(!m_state.Enable_Update);
    QVERIFY(m_state.Project_Name.isEmpty());
    QVERIFY(m_state.Project_Dir.isEmpty());
    QCOMPARE(m_state.SL_Lang, defaultLangTexts());
    QCOMPARE(m_state.Lang_Count, 162);
    QCOMPARE(m_state.ownTexts, defaultOwnTexts());
}

// The folder exists under PROJECTS, so the saved name becomes the active configuration and
// Project_Dir holds its full path.
void TestAppStartup::remembered_configuration_opens() {
    QVERIFY(QDir().mkpath(m_exe + "/PROJECTS/Plant A/bin"));
    // The values follow the field order of Settings: name, address, language, Enable_Internet,
    // Enable_Update. Here internet is on and update is off.
    writeFile(m_exe + "/Fabrikor.xml", settingsXml(Settings{"Plant A", "10.0.0.7", "English", true, false}));
    initAppState(m_state, besideProgram());
    QCOMPARE(m_state.Project_Name, QStringLiteral("Plant A"));
    QCOMPARE(m_state.Project_Dir, m_exe + "/PROJECTS/Plant A");
    QCOMPARE(m_state.Last_IP, QStringLiteral("10.0.0.7"));
    QVERIFY(m_state.Enable_Internet);
}

// An empty Project_Dir means that no configuration is active, while Project_Name still carries the
// saved name.
void TestAppStartup::deleted_configuration_is_remembered_not_active() {
    writeFile(m_exe + "/Fabrikor.xml", settingsXml(Settings{"Gone", "1.2.3.4", "English", false, false}));
    initAppState(m_state, besideProgram());
    QCOMPARE(m_state.Project_Name, QStringLiteral("Gone"));
    QVERIFY(m_state.Project_Dir.isEmpty());
    // Written back at exit, so the configuration opens again once its folder is restored.
    QVERIFY(Save_Setting(m_state));
    QCOMPARE(readSettingsFile(m_exe + "/Fabrikor.xml")->Project_Name, QStringLiteral("Gone"));
}

void TestAppStartup::names_outside_projects_never_activate_data() {
    QTest::addColumn<QString>("name");
    // ".." and "." lead to folders that do exist, the program folder and PROJECTS itself, so a
    // mere existence check would open them.
    QTest::newRow("parent") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("path up") << "../bin";
    // The backslash separates folders on Windows but is an ordinary character elsewhere; the name
    // must be turned down on either.
    QTest::newRow("backslash") << "..\\bin";
}

void TestAppStartup::names_outside_projects_never_activate() {
    QFETCH(QString, name);
    writeFile(m_exe + "/Fabrikor.xml", settingsXml(Settings{name, "1.2.3.4", "English", false, false}));
    initAppState(m_state, besideProgram());
    // The name is kept as it was saved; what must not happen is that a folder gets opened for it.
    QCOMPARE(m_state.Project_Name, name);
    QVERIFY(m_state.Project_Dir.isEmpty());
}

void TestAppStartup::saved_language_applies_or_falls_back_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("begin");
    QTest::newRow("present") << "Deutsch"
                             << "Deutsch"
                             << "Anfang";
    // No Klingon.lng is written, so both the language name and the texts have to come from
    // English.
    QTest::newRow("missing") << "Klingon"
                             << "English"
                             << "Start";
}

void TestAppStartup::saved_language_applies_or_falls_back() {
    QFETCH(QString, saved);
    QVERIFY(QDir().mkpath(m_exe + "/LANGUAGE"));
    // STR0 is the text found at L::mainBegin. The expected "Anfang" has no carriage return, so the
    // CRLF line end must not leak into the text.
    writeFile(m_exe + "/LANGUAGE/Deutsch.lng", "STR0 = Anfang\r\n");
    writeFile(m_exe + "/LANGUAGE/English.lng", "STR0 = Start\r\n");
    writeFile(m_exe + "/Fabrikor.xml", settingsXml(Settings{"", "1.2.3.4", saved, false, false}));
    initAppState(m_state, besideProgram());
    QTEST(m_state.Language_Name, "language");
    // QTEST compares with the named column of the current data row, which is why "language" and
    // "begin" need no QFETCH.
    QTEST(m_state.SL_Lang[L::mainBegin], "begin");
}

void TestAppStartup::malformed_settings_give_defaults() {
    QVERIFY(QDir().mkpath(m_exe + "/PROJECTS/P"));
    // The end tags of lastproj and Conf_Settings are missing. Folder P exists and its name could
    // be picked out of the text, yet parseSettings rejects the file as a whole and the defaults
    // apply.
    writeFile(m_exe + "/Fabrikor.xml", "<Conf_Settings><lastproj><projectname>P</projectname>");
    initAppState(m_state, besideProgram());
    QVERIFY(m_state.Project_Name.isEmpty());
    QVERIFY(m_state.Project_Dir.isEmpty());
    QCOMPARE(m_state.Last_IP, QStringLiteral("192.168.2.205"));
}

void TestAppStartup::read_only_program_folder() {
    const QString user = m_dir->filePath("home/.local/share/SW48260");
    const QString installed = m_dir->filePath("share/SW48260");
    // This address differs from the default, so the check on Last_IP below tells whether the file
    // was read.
    writeFile(m_exe + "/Fabrikor.xml", settingsXml(Settings{"", "9.9.9.9", "English", false, false}));
    const BaseFolders f = chooseBaseFolders(
        m_exe, [](const QString &) { return false; }, user, installed);
    initAppState(m_state, f);
    QCOMPARE(m_state.Exe_Dir, m_exe);
    QVERIFY(QFileInfo(user + "/PROJECTS").isDir());
    QVERIFY(QFileInfo(user + "/LANGUAGE").isDir());
    // Master_Dir points into the installed tree even though that tree does not exist, and
    // initAppState must not create it.
    QCOMPARE(m_state.Master_Dir, installed + "/MASTER");
    QVERIFY(!QFileInfo::exists(installed));
    QVERIFY(!QFileInfo::exists(m_exe + "/PROJECTS"));
    // The settings beside the program are not ours in this case.
    QCOMPARE(m_state.Last_IP, QStringLiteral("192.168.2.205"));
    // Saving goes to settingsDir, which has to be the user's folder here because the program
    // folder counts as read-only.
    QVERIFY(Save_Setting(m_state));
    QVERIFY(QFileInfo(user + "/Fabrikor.xml").isFile());
}

// An installed copy's new user starts with the shipped language files; the English one applies at
// once. Later starts keep the user's folder as the user left it.
void TestAppStartup::per_user_first_start_takes_shipped_languages() {
    const QString user = m_dir->filePath("home/.local/share/SW48260");
    const QString installed = m_dir->filePath("share/SW48260");
    QVERIFY(QDir().mkpath(installed + "/LANGUAGE"));
    // The file starts with a UTF-8 byte order mark and wraps the text in pilcrow signs; neither
    // may show up in the loaded text, which is expected to be plain "Start here".
    writeFile(installed + "/LANGUAGE/English.lng", "\xEF\xBB\xBFSTR0 = \xC2\xB6Start here\xC2\xB6\n");
    writeFile(installed + "/LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
    // The 70 bytes are filler: the picture is checked by name, to show that more than the .lng
    // files is copied.
    writeFile(installed + "/LANGUAGE/Deutsch.bmp", QByteArray(70, 'B'));
    const BaseFolders f = chooseBaseFolders(
        m_exe, [](const QString &) { return false; }, user, installed);

    initAppState(m_state, f);
    QCOMPARE(QDir(user + "/LANGUAGE").entryList(QDir::Files, QDir::Name),
             (QStringList{"Deutsch.bmp", "Deutsch.lng", "English.lng"}));
    QCOMPARE(m_state.SL_Lang[L::mainBegin], QStringLiteral("Start here"));

    // A deleted file must stay deleted: the fresh AppState stands for a second program start, and
    // the user's LANGUAGE folder already exists by then.
    QVERIFY(QFile::remove(user + "/LANGUAGE/Deutsch.lng"));
    m_state = AppState{};
    initAppState(m_state, f);
    QCOMPARE(QDir(user + "/LANGUAGE").entryList(QDir::Files, QDir::Name),
             (QStringList{"Deutsch.bmp", "English.lng"}));
}

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestAppStartup)
#include "tst_app_startup.moc"
