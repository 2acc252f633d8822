/*
 * Exercises the dialogs that create a configuration and that open, rename, duplicate or delete
 * one. Each test builds a fresh ShellFixture with its own program folder, starts it, and
 * constructs the dialog on the fixture's state and services. Widgets and actions are then found by
 * object name and driven directly, while the fixture supplies the answers a user would give. The
 * outcome is read from the shared state, the recorded message boxes and the folders left on disk.
 * Answers and environment variables have to be in place before the action is triggered, because it
 * runs to its end inside that call.
 */
#include "shell/ui/tests/shell_fixture.h"
#include "shell/ui/tf_new_project.h"
#include "shell/ui/tf_open_conf.h"
#include "image/image_builder.h"
#include "project/pargen_file.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// Qt Test runs the private slots one after the other and pairs a slot with the one of the same
// name ending in _data, whose rows it then goes through. Renaming one of such a pair without the
// other breaks the link.
class TestProjectDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void new_project_looks();
    void new_project_refusals_data();
    void new_project_refusals();
    void new_project_creates_folder_and_bin();
    void showing_clears_the_name();
    void new_project_from_device_images_data();
    void new_project_from_device_images();
    void open_lists_sorted_and_preselects_data();
    void open_lists_sorted_and_preselects();
    void open_keeps_name_when_list_is_empty();
    void open_follows_selection();
    void open_renames_duplicates_and_deletes_data();
    void open_renames_duplicates_and_deletes();
    void delete_without_a_desktop_trash_asks_data();
    void delete_without_a_desktop_trash_asks();
};

// Sizes and captions are pinned for both dialogs, in the language the fixture starts with.
void TestProjectDialogs::new_project_looks() {
    ShellFixture f;
    f.start();
    TFNew_Project d(f.state, f.services());
    QCOMPARE(d.size(), QSize(331, 162));
    QCOMPARE(d.windowTitle(), QStringLiteral("Create New Configuration"));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("L_SW_Code"))->text(), QStringLiteral("SW48260"));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Name of the new Configuration"));
    QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("Btn_Cancel"))->text(), QStringLiteral("Cancel"));
    TFOpenConf o(f.state, f.services());
    QCOMPARE(o.size(), QSize(377, 351));
    QCOMPARE(o.windowTitle(), QStringLiteral("Open Configuration"));
    QCOMPARE(o.findChild<QLabel *>(QStringLiteral("L_SW_Desc"))->text(),
             QStringLiteral("Open an Existing Configuration"));
    // The list grows with the window and the buttons keep to the right edge.
    o.show();
    auto *list = o.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    // The variable is called ok but holds Btn_Cancel; the test needs it only as a button that sits
    // at the right edge.
    auto *ok = o.findChild<QPushButton *>(QStringLiteral("Btn_Cancel"));
    const int listWidth = list->width();
    // mapTo turns the button's right edge into dialog coordinates, so the distance stays correct
    // even if the button sits in a nested panel.
    const int fromRight = o.width() - ok->mapTo(&o, QPoint(ok->width(), 0)).x();
    // The dialog grows from 377 to 500 pixels, and the list has to take up all 123 of them.
    o.resize(500, 450);
    QCOMPARE(list->width(), listWidth + 123);
    QCOMPARE(o.width() - ok->mapTo(&o, QPoint(ok->width(), 0)).x(), fromRight);
}

// Three messages are told apart: nothing typed, a folder of that name, and any other unusable
// name.
void TestProjectDialogs::new_project_refusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("Error! Name Project is not valid");
    const QString exists =
        QStringLiteral("Error! Name project is not valid because directory already exists");
    const QString invalid = QStringLiteral("Error! Name project is not valid");
    QTest::newRow("empty") << "" << empty;
    QTest::newRow("same name") << "Plant" << exists;
    // The folder on disk is Plant. PLANT has to be refused even on a file system that would let
    // both exist side by side.
    QTest::newRow("differs only in case") << "PLANT" << exists;
    // The fixture holds notes.txt, so this name clashes with a file in another case. It gets the
    // general message and not the one about an existing directory.
    QTest::newRow("file of that name") << "notes.TXT" << invalid;
    QTest::newRow("colon") << "a:b" << invalid;
    QTest::newRow("question mark") << "why?" << invalid;
    QTest::newRow("separator") << "sub/dir" << invalid;
    QTest::newRow("climbs out") << "../outside" << invalid;
    // Windows reserves COM1 for a device. The refusal is expected on every platform the test runs
    // on.
    QTest::newRow("device name") << "COM1" << invalid;
    // Windows drops a blank at the end of a name, so the folder would not carry the name that was
    // typed.
    QTest::newRow("trailing blank") << "Plant2 " << invalid;
}

void TestProjectDialogs::new_project_refusals() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    ShellFixture f;
    f.start();
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/Plant"))));
    f.writeFile(QStringLiteral("PROJECTS/notes.txt"), "x");
    // "../outside" would land beside PROJECTS, that is in the program folder. This listing is
    // compared again at the end to show that nothing appeared there.
    const QStringList before = QDir(f.path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    TFNew_Project d(f.state, f.services());
    d.show();
    auto *edit = d.findChild<QLineEdit *>(QStringLiteral("E_New_Proj"));
    edit->setText(name);
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
    // After a refusal the dialog stays open with the typed name still in the field, so the user
    // can correct it.
    QVERIFY(d.isVisible());
    QCOMPARE(edit->text(), name);
    QVERIFY(f.state.Project_Dir.isEmpty());
    // The expected order relies on QDir::Name being case sensitive: the capital P of Plant sorts
    // before the small n of notes.txt.
    QCOMPARE(QDir(f.path(QStringLiteral("PROJECTS")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({QStringLiteral("Plant"), QStringLiteral("notes.txt")}));
    QCOMPARE(QDir(f.path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// Accepting the dialog is enough to make the new configuration the active one: the dialog itself
// sets Project_Name and Project_Dir, and the folder already holds a bin subfolder and a
// ParGen.xml.
void TestProjectDialogs::new_project_creates_folder_and_bin() {
    ShellFixture f;
    f.start();
    TFNew_Project d(f.state, f.services());
    d.show();
    d.findChild<QLineEdit *>(QStringLiteral("E_New_Proj"))->setText(QStringLiteral("Line 7"));
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    QVERIFY(f.messages.boxes.isEmpty());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(f.state.Project_Name, QStringLiteral("Line 7"));
    // Comparing as QDir and not as text lets two spellings of the same path count as equal.
    QCOMPARE(QDir(f.state.Project_Dir), QDir(f.path(QStringLiteral("PROJECTS/Line 7"))));
    QVERIFY(QFileInfo(f.path(QStringLiteral("PROJECTS/Line 7/bin"))).isDir());
    // The file is read back with the program's own reader, so the test checks the values and not
    // the layout of the XML.
    const ParGenFile written = readParGen(f.path(QStringLiteral("PROJECTS/Line 7/ParGen.xml")));
    QCOMPARE(written.state, ProjectXml::State::Loaded);
    QCOMPARE(written.values.text, ParGenValues::defaults().text);
}

// The made column says whether a configuration must result. An empty says means no box, which only
// the cancelled row expects; a successful import also reports something.
void TestProjectDialogs::new_project_from_device_images_data() {
    QTest::addColumn<QStringList>("images"); // of bank.bin, bank2.bin, erased.bin
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("says");
    QTest::newRow("both images") << QStringList{"bank.bin", "bank2.bin"} << true << "ETH_GAT1";
    QTest::newRow("bank.bin alone") << QStringList{"bank.bin"} << true << "Device_Type";
    QTest::newRow("erased memory") << QStringList{"erased.bin"} << false << "erased memory";
    QTest::newRow("cancelled") << QStringList{} << false << "";
}

// Images are built from known settings, handed to the dialog as picked files, and the project it
// recovers is compared with what went in.
void TestProjectDialogs::new_project_from_device_images() {
    QFETCH(QStringList, images);
    QFETCH(bool, made);
    QFETCH(QString, says);
    ShellFixture f;
    f.start();
    // The images of a configuration with one receive row, as a device would give them back.
    ConfigurationFiles files;
    // Composing the XML and parsing it again gives the loaded structures that Create_Bin takes,
    // without any file on disk.
    files.parGen = parseParGen(composeParGen(ParGenValues::defaults()));
    // The identifier goes in as hexadecimal 0x185, which is 256 + 128 + 5 = 389. The last check of
    // this test expects it back in decimal.
    files.rpdo = parseRpdoFile(composeRpdoFile({RpdoRow{"0x185", "4", "0", ""}}));
    ImageBuffers built;
    QVERIFY(Create_Bin(files, built, nullptr));
    f.writeFile(QStringLiteral("bank.bin"), built.Bank_Buf);
    // 512 bytes of 0xFF follow the built second image, so the import has to cope with a file
    // longer than the image in it.
    f.writeFile(QStringLiteral("bank2.bin"), built.Bank2_Buf + QByteArray(512, char(0xFF)));
    f.writeFile(QStringLiteral("erased.bin"), QByteArray(2560, char(0xFF)));
    // The cancelled row adds no names, and the dialog then sees an empty choice.
    for (const QString &name : images)
        f.inputs.fileNames << f.path(name);

    TFNew_Project d(f.state, f.services());
    d.show();
    d.findChild<QLineEdit *>(QStringLiteral("E_New_Proj"))->setText(QStringLiteral("Found in the field"));
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Btn_FromImage")), Qt::LeftButton);
    const QString dir = f.path(QStringLiteral("PROJECTS/Found in the field"));
    QCOMPARE(QFileInfo::exists(dir), made);
    // Rejected is also the value a QDialog starts with, so this holds for a dialog that is still
    // open as well as for one that was closed.
    QCOMPARE(d.result(), int(made ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(f.messages.boxes.size(), says.isEmpty() ? 0 : 1);
    if (!says.isEmpty()) {
        QCOMPARE(f.messages.boxes.first().icon, made ? MessageService::Icon::Information : MessageService::Icon::Error);
        QVERIFY2(f.messages.boxes.first().text.contains(says), qPrintable(f.messages.boxes.first().text));
    }
    if (!made) {
        // A failed or cancelled import must not leave a half-made configuration active.
        QVERIFY(f.state.Project_Dir.isEmpty());
        return;
    }
    QCOMPARE(QDir(f.state.Project_Dir), QDir(dir));
    QVERIFY(QFileInfo(QDir(dir).filePath(QStringLiteral("bin"))).isDir());
    // The row survived the way through the image: 0x185 comes back as "389".
    QCOMPARE(readRpdoFile(QDir(dir).filePath(QStringLiteral("rpdodef.xml"))).rows.value(0).cobId, QStringLiteral("389"));
}

// The same dialog object is shown twice, just as the main window keeps its dialogs and runs them
// again. The name typed the first time must not reappear.
void TestProjectDialogs::showing_clears_the_name() {
    ShellFixture f;
    f.start();
    TFNew_Project d(f.state, f.services());
    d.show();
    auto *edit = d.findChild<QLineEdit *>(QStringLiteral("E_New_Proj"));
    edit->setText(QStringLiteral("left over"));
    d.reject();
    d.show();
    QVERIFY(edit->text().isEmpty());
}

// When the active name matches no folder, the selection falls back to the first entry.
void TestProjectDialogs::open_lists_sorted_and_preselects_data() {
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("selected");
    QTest::newRow("none active: first") << ""
                                        << "Alpha";
    QTest::newRow("same name") << "beta"
                               << "beta";
    QTest::newRow("other case of a to z") << "GAMMA"
                                          << "gamma";
    QTest::newRow("active folder gone: first") << "Zeta"
                                               << "Alpha";
}

void TestProjectDialogs::open_lists_sorted_and_preselects() {
    QFETCH(QString, active);
    QFETCH(QString, selected);
    ShellFixture f;
    f.start();
    // The folders are made out of order, together with a hidden folder and a plain file. Neither
    // .git nor readme.txt may be listed.
    for (const char *name : {"gamma", "beta", "Alpha", ".git"})
        QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/") + QString::fromLatin1(name))));
    f.writeFile(QStringLiteral("PROJECTS/readme.txt"), "x");
    if (!active.isEmpty()) {
        f.state.Project_Name = active;
        // For "GAMMA" this path exists only where the file system ignores case, so the match
        // cannot depend on finding the folder under that spelling.
        f.state.Project_Dir = QDir(f.state.Projects_Dir).filePath(active);
    }
    TFOpenConf d(f.state, f.services());
    d.show();
    auto *list = d.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, QStringList({QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    QCOMPARE(list->currentItem()->text(), selected);
    // Name_Conf has to follow the preselection, because the main window reads it, and not the
    // list, once the dialog is accepted.
    QCOMPARE(d.Name_Conf, selected);
}

// PROJECTS has no folders here, so there is nothing to select and the name set beforehand must
// survive the show.
void TestProjectDialogs::open_keeps_name_when_list_is_empty() {
    ShellFixture f;
    f.start();
    TFOpenConf d(f.state, f.services());
    d.Name_Conf = QStringLiteral("Earlier");
    d.show();
    QCOMPARE(d.findChild<QListWidget *>(QStringLiteral("ListBox1"))->count(), 0);
    QCOMPARE(d.Name_Conf, QStringLiteral("Earlier"));
}

// "one" is preselected, so a single Down key reaches "two". Name_Conf has to change at once,
// without a button being pressed.
void TestProjectDialogs::open_follows_selection() {
    ShellFixture f;
    f.start();
    for (const char *name : {"one", "two"})
        QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/") + QString::fromLatin1(name))));
    TFOpenConf d(f.state, f.services());
    d.show();
    auto *list = d.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(d.Name_Conf, QStringLiteral("two"));
}

void TestProjectDialogs::open_renames_duplicates_and_deletes_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after"); // PROJECTS afterwards
    QTest::addColumn<QString>("active");    // the active configuration afterwards
    QTest::addColumn<QString>("says");
    QTest::newRow("rename the open one") << "A_Rename" << "Line 9" << QStringList{"Line 9", "Spare"} << "Line 9" << "";
    // SPARE differs from the folder Spare only in case and still counts as taken, so both folders
    // and the active configuration stay as they were.
    QTest::newRow("rename to a name taken") << "A_Rename" << "SPARE" << QStringList{"Line 7", "Spare"} << "Line 7"
                                            << "exists";
    QTest::newRow("rename to a name that leaves PROJECTS")
        << "A_Rename" << "../out" << QStringList{"Line 7", "Spare"} << "Line 7" << "is not valid";
    QTest::newRow("duplicate") << "A_Duplicate" << "Line 8" << QStringList{"Line 7", "Line 8", "Spare"} << "Line 7"
                               << "";
    // Deleting the active configuration leaves none active, hence the empty name.
    QTest::newRow("delete into the trash") << "A_Delete" << "" << QStringList{"Spare"} << "" << "";
}

// The dialog acts on the disk and on the shared state as soon as the action is triggered, without
// being accepted.
void TestProjectDialogs::open_renames_duplicates_and_deletes() {
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    QFETCH(QString, active);
    QFETCH(QString, says);
#ifdef Q_OS_WIN
    if (action == QLatin1String("A_Delete"))
        QSKIP("the trash of a test's own is a Linux desktop's; Windows' recycle bin is the system's");
#endif
    ShellFixture f;
    QTemporaryDir trash;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // On a Linux desktop the home trash is the Trash folder below XDG_DATA_HOME. Pointing the
    // variable at a temporary folder keeps the user's real trash out of the test.
    qputenv("XDG_DATA_HOME", QFile::encodeName(trash.path()));
    // The trash a desktop makes at its first deletion.
    QVERIFY(QDir().mkpath(trash.filePath(QStringLiteral("Trash/files"))));
    QVERIFY(QDir().mkpath(trash.filePath(QStringLiteral("Trash/info"))));
    f.start();
    f.writeFile(QStringLiteral("PROJECTS/Line 7/ParGen.xml"), "<GeneralParameter/>");
    f.writeFile(QStringLiteral("PROJECTS/Line 7/bin/bank.bin"), "image");
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/Spare"))));
    f.state.Project_Name = QStringLiteral("Line 7");
    f.state.Project_Dir = f.path(QStringLiteral("PROJECTS/Line 7"));
    // The typed text answers the question for a new name and Yes answers the one about deleting;
    // each row needs at most one of the two.
    f.inputs.typed = typed;
    f.messages.answer = MessageService::Answer::Yes;

    TFOpenConf d(f.state, f.services());
    d.show();
    QCOMPARE(d.Name_Conf, QStringLiteral("Line 7"));
    d.findChild<QAction *>(action)->trigger();
    // The variable is put back before the checks that follow, since a failing QCOMPARE leaves the
    // function at once.
    qputenv("XDG_DATA_HOME", dataHome);

    QCOMPARE(QDir(f.path(QStringLiteral("PROJECTS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), after);
    // The folder name is taken from Project_Dir, so the rename row proves that the stored path
    // moved along with the folder.
    QCOMPARE(f.state.Project_Dir.isEmpty() ? QString() : QFileInfo(f.state.Project_Dir).fileName(), active);
    // A successful deletion still shows one box, the question whether to delete. The other actions
    // must finish without any.
    if (says.isEmpty())
        QVERIFY2(f.messages.boxes.size() == (action == QLatin1String("A_Delete") ? 1 : 0),
                 qPrintable(f.messages.texts().join('|')));
    else
        QVERIFY2(f.messages.texts().join('|').contains(says, Qt::CaseInsensitive),
                 qPrintable(f.messages.texts().join('|')));
    // Reading bank.bin from the copy shows that subfolders are duplicated too, not just the files
    // at the top.
    if (action == QLatin1String("A_Duplicate")) {
        QFile copied(f.path(QStringLiteral("PROJECTS/Line 8/bin/bank.bin")));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("image"));
        QCOMPARE(d.Name_Conf, QStringLiteral("Line 8"));
    }
    // The wildcard allows for a suffix, which a trash may add to keep names apart. Looking for
    // directories only proves that the folder went in as a whole.
    if (action == QLatin1String("A_Delete"))
        QVERIFY(!QDir(trash.filePath(QStringLiteral("Trash/files"))).entryList({"Line 7*"}, QDir::Dirs).isEmpty());
}

// The kept column tells whether ParGen.xml must still exist afterwards, and questions tells how
// many boxes must have been shown.
void TestProjectDialogs::delete_without_a_desktop_trash_asks_data() {
    QTest::addColumn<QList<int>>("answers"); // MessageService::Answer, one per question
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("questions");
    using A = MessageService::Answer;
    QTest::newRow("yes to all three") << QList<int>{int(A::Yes), int(A::Yes), int(A::Yes)} << false << 3;
    // The second answer ends the matter, so no third question may follow and the count is 2.
    QTest::newRow("no to deleting for good") << QList<int>{int(A::Yes), int(A::No)} << true << 2;
    QTest::newRow("no at the last question") << QList<int>{int(A::Yes), int(A::Yes), int(A::No)} << true << 3;
}

// Without a desktop, Qt would make a trash of its own at the top of the volume, which can be the
// folder the program was started in; the configuration must not land there.
void TestProjectDialogs::delete_without_a_desktop_trash_asks() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, kept);
    QFETCH(int, questions);
    ShellFixture f;
    // This folder stays empty, without a Trash in it, which is how a system without a desktop
    // looks.
    QTemporaryDir dataHome;
    QTemporaryDir current;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    const QString savedCurrent = QDir::currentPath();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // The current folder is a fresh one too, so that anything dropped there shows up in the
    // listing at the end.
    QVERIFY(QDir::setCurrent(current.path()));
    f.start();
    f.writeFile(QStringLiteral("PROJECTS/Line 7/ParGen.xml"), "<GeneralParameter/>");
    f.state.Project_Name = QStringLiteral("Line 7");
    f.state.Project_Dir = f.path(QStringLiteral("PROJECTS/Line 7"));

    // Gives a different answer to each question, where the fixture's service repeats one fixed
    // answer. The base class still records the box and its own answer is ignored. Once the list is
    // used up the reply is No, so an unexpected extra question stops the deletion instead of
    // confirming it.
    struct Answering : RecordingMessageService {
        QList<int> given;
        Answer show(QWidget *parent, Icon icon, const QString &text, Buttons buttons) override {
            RecordingMessageService::show(parent, icon, text, buttons);
            return given.isEmpty() ? Answer::No : Answer(given.takeFirst());
        }
    } messages;
    messages.given = answers;
    // The dialog gets this service in place of the fixture's, so its boxes are found in messages
    // and not in f.messages.
    TFOpenConf d(f.state, WindowServices{messages, f.urls, &f.inputs});
    d.show();
    d.findChild<QAction *>(QStringLiteral("A_Delete"))->trigger();
    // The process has to leave the temporary folder before that is removed, and before a failing
    // check can return from the function.
    QDir::setCurrent(savedCurrent);
    qputenv("XDG_DATA_HOME", savedDataHome);

    QCOMPARE(messages.boxes.size(), questions);
    // The second question has to name the configuration that is about to go. value(1) gives an
    // empty box if there was only one, so the check fails with a readable message.
    QVERIFY2(messages.boxes.value(1).text.contains(QStringLiteral("Line 7")), qPrintable(messages.texts().join('|')));
    QCOMPARE(QFileInfo(f.path(QStringLiteral("PROJECTS/Line 7/ParGen.xml"))).isFile(), kept);
    // The configuration stops being active exactly when its files are gone; a refusal at either
    // later question leaves it open.
    QCOMPARE(f.state.Project_Dir.isEmpty(), !kept);
    // Nothing went into the current folder, nor into a trash no desktop shows.
    QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(dataHome.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_MAIN(TestProjectDialogs)
#include "tst_project_dialogs.moc"
