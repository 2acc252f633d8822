/*
 * Drives the configurator's main window by clicks on its buttons and labels, then checks the texts
 * and geometry it shows, the files it writes and the windows it opens. Each test has its own
 * ShellFixture, and the settings file must be written before start(), because the Configurator is
 * then built from the fixture's state and services. A handler for a modal window is registered
 * before the click that opens it, and the results are compared once the click has returned.
 * Message boxes and opened addresses are read back from the fixture's recorders, f.messages and
 * f.urls, so no real box or browser is needed.
 */
#include "editors/ui/tf_par_gen.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "shell/testing/local_http_server.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tests/shell_fixture.h"
#include "shell/ui/tf_about.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"
#include "shell/ui/tf_new_project.h"
#include "shell/ui/tf_open_conf.h"
#include "shell/ui/tf_soft_options.h"
#include "shell/update_timer.h"
#include "shell/version_query.h"
#include "update/ui/tf_boot_ser.h"
#include "update/ui/tf_boot_tcp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// of its own: it fills the table for the slot of the same name, which then runs once per row.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void first_start_in_empty_folder();
    void layout_data();
    void layout();
    void remembered_configuration_whose_folder_is_gone();
    void remembered_configuration_is_active();
    void steps_refused_without_configuration_data();
    void steps_refused_without_configuration();
    void steps_open_their_editors_data();
    void steps_open_their_editors();
    void update_device_builds_images_then_opens_its_window_data();
    void update_device_builds_images_then_opens_its_window();
    void closing_writes_settings_even_unchanged();
    void options_ok_writes_settings_and_starts_timer();
    void options_cancel_writes_nothing();
    void create_then_open_configurations();
    void open_with_no_configurations_leaves_none();
    void cancel_leaves_configuration_unchanged();
    void web_address_opens_home_page();
    void placeholder_host_opens_nothing();
    void timer_shows_download_link_when_newer();
};

void TestMainWindow::first_start_in_empty_folder() {
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFFabrikoreFirmWare *w = c.mainWindow();
    // No settings file and no folders were prepared by this test, so the three must exist by the
    // time the main window does. QVERIFY2 prints the name of the one that is missing.
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY2(QFileInfo(f.path(QString::fromLatin1(folder))).isDir(), folder);
    // The comparison is exact, and the blank at the end belongs to the expected text.
    QCOMPARE(textOf(w, "L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    QCOMPARE(textOf(w, "L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    QCOMPARE(textOf(w, "Btn_New"), QStringLiteral("New Configuration"));
    QCOMPARE(textOf(w, "Btn_CreateBin"), QStringLiteral("Update Device"));
    QCOMPARE(textOf(w, "L_Step_5"), QStringLiteral("Step 5"));
    QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("Btn_Opz"))->toolTip(), QStringLiteral("Options"));
    // This default applies when no settings file names an address.
    // closing_writes_settings_even_unchanged() expects the same value in the file.
    QCOMPARE(f.state.Last_IP, QStringLiteral("192.168.2.205"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Vexlor - Configurator SW48260 - CANopen / Ethernet "));
    // Without settings both internet options are off, so the update timer must not run.
    QVERIFY(!w->findChild<QTimer *>(QStringLiteral("Timer_Update"))->isActive());
    // isHidden() reads the label's own flag. The window has not been shown, so isVisible() would
    // be false for every child and would prove nothing.
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("LL_Update"))->isHidden());
    QCOMPARE(w->palette().color(QPalette::Window), QColor(248, 247, 237));
    QCOMPARE(w->font().pointSize(), 8);
    QCOMPARE(w->size(), QSize(694, 440));
    // Equal minimum and maximum sizes mean the user cannot resize the window, which the fixed
    // coordinates in layout_data() depend on.
    QCOMPARE(w->minimumSize(), w->maximumSize());
}

// Positions are in main window pixels. A change to the window's layout has to be matched here row
// by row.
void TestMainWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect"); // width/height 0: not fixed
    // The row's name is also the object name to look up. A row without w and h, such as L_Begin,
    // becomes QRect(16, 84, 0, 0), and layout() then checks its position only.
    const auto row = [](const char *name, int x, int y, int w = 0, int h = 0) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h);
    };
    row("L_SW_Code", 16, 8);
    row("L_SW_Desc", 16, 42);
    row("L_Begin", 16, 84);
    row("Shape2", 80, 70);
    row("L_Name_Conf", 87, 75);
    row("L_Name_Conf_L2", 87, 88);
    row("Btn_Info", 516, 8, 50, 50);
    row("Btn_Opz", 574, 8, 50, 50);
    row("Btn_Close", 632, 8, 50, 50);
    // The step buttons are 36 high and start every 44 pixels (112, 156, 200, 244, 288), which
    // leaves gaps of 8. Btn_Open follows in the same way: 80 + 170 + 8 = 258. Each step label lies
    // 16 below the top of its button, for example 128 for 112.
    row("Btn_New", 80, 112, 170, 36);
    row("Btn_Open", 258, 112, 170, 36);
    row("Btn_Prm_Gen", 80, 156, 170, 36);
    row("Btn_Receive_PDO", 80, 200, 170, 36);
    row("Btn_Transmit_PDO", 80, 244, 170, 36);
    row("Btn_CreateBin", 80, 288, 170, 36);
    row("L_Step_1", 16, 128);
    row("L_Step_2", 16, 172);
    row("L_Step_3", 16, 216);
    row("L_Step_4", 16, 260);
    row("L_Step_5", 16, 304);
    row("L_Vexlor", 565, 304);
    // The dividing line ends at 10 + 674 = 684, so in a window 694 wide it keeps a margin of 10 on
    // both sides.
    row("Shape1", 10, 339, 674, 1);
    row("LL_Update", 208, 19);
}

void TestMainWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    auto *w = c.mainWindow()->findChild<QWidget *>(name);
    QVERIFY(w);
    // mapTo() converts to main window coordinates, so the check also holds for a widget that sits
    // inside another container, where pos() would be relative to that container.
    QCOMPARE(w->mapTo(c.mainWindow(), QPoint(0, 0)), rect.topLeft());
    // Without this condition a row that gives no size would demand a widget of 0 x 0.
    if (rect.width() > 0)
        QCOMPARE(w->size(), rect.size());
    // LL_Update does not begin with "L_" and is therefore not covered by this bound, nor are the
    // two shapes. The mapped point lies one past the widget's last pixel, so 694 itself is still
    // inside: Btn_Close gives 632 + 50 = 682.
    if (name.startsWith(QLatin1String("L_")) || name.startsWith(QLatin1String("Btn_"))) {
        // Nothing the window shows may run past its right edge.
        QVERIFY(w->mapTo(c.mainWindow(), QPoint(w->width(), 0)).x() <= 694);
    }
}

// The settings name a configuration that has no folder under PROJECTS. The window must behave as
// if none were open, yet the remembered name has to survive closing.
void TestMainWindow::remembered_configuration_whose_folder_is_gone() {
    ShellFixture f;
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    f.start();
    {
        // The inner block destroys the Configurator before the settings file is read below, so the
        // check sees what is left after both the close and the destructor.
        Configurator c(f.state, kPlaceholder, f.services());
        QCOMPARE(textOf(c.mainWindow(), "L_Name_Conf"), QStringLiteral("None Configuration Opened "));
        QVERIFY(f.state.Project_Dir.isEmpty());
        click(c.mainWindow(), "Btn_Prm_Gen");
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Error! Project not Valid")});
        c.mainWindow()->close();
    }
    // Project_Dir was empty during the run, so the name must be written back independently of
    // whether its folder was found.
    QVERIFY(f.settingsFile().contains("<projectname>Gone</projectname>"));
}

void TestMainWindow::remembered_configuration_is_active() {
    ShellFixture f;
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/Line 4"))));
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastproj><projectname>Line 4</projectname></lastproj></Conf_Settings>");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    QCOMPARE(textOf(c.mainWindow(), "L_Name_Conf"),
             QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(textOf(c.mainWindow(), "L_Name_Conf_L2"), QStringLiteral("Line 4"));
    QCOMPARE(QFileInfo(f.state.File_ParGen).fileName(), QStringLiteral("ParGen.xml"));
    // Comparing QDir objects compares the folders they denote, so a different spelling of the same
    // path does not fail the test.
    QCOMPARE(QFileInfo(f.state.File_ParGen).dir(), QDir(f.path(QStringLiteral("PROJECTS/Line 4"))));
}

// These are the four buttons that need an open configuration. Btn_New and Btn_Open are left out
// because they must work without one, as create_then_open_configurations() and
// open_with_no_configurations_leaves_none() show.
void TestMainWindow::steps_refused_without_configuration_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("communication") << "Btn_Prm_Gen";
    QTest::newRow("receive") << "Btn_Receive_PDO";
    QTest::newRow("transmit") << "Btn_Transmit_PDO";
    QTest::newRow("update") << "Btn_CreateBin";
}

void TestMainWindow::steps_refused_without_configuration() {
    QFETCH(QString, button);
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // The byte array from toLatin1() lives until the end of this statement, so its pointer may be
    // used within the call but must not be stored for later.
    click(c.mainWindow(), button.toLatin1().constData());
    // The size is checked first because QCOMPARE leaves the test on failure, and first() must not
    // be called on an empty list.
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
    QCOMPARE(f.messages.boxes.first().buttons, MessageService::Buttons::Ok);
    QCOMPARE(f.messages.boxes.first().text, QStringLiteral("Error! Project not Valid"));
    // Besides the one message, the refusal may leave no window open and nothing new in PROJECTS.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(QDir(f.path(QStringLiteral("PROJECTS"))).isEmpty());
}

void TestMainWindow::steps_open_their_editors_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("communication") << "Btn_Prm_Gen"
                                   << "FParGen";
    QTest::newRow("receive") << "Btn_Receive_PDO"
                             << "FPDOReceive";
    QTest::newRow("transmit") << "Btn_Transmit_PDO"
                              << "FPDOTransmit";
}

void TestMainWindow::steps_open_their_editors() {
    QFETCH(QString, button);
    QFETCH(QString, window);
    ShellFixture f;
    // Only the folders are prepared. The three editors must therefore open without any of their
    // data files being there, and without a message about it.
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/Line 2/bin"))));
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastproj><projectname>Line 2</projectname></lastproj></Conf_Settings>");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // Far from the screen's centre, so that centring on the main window and on the screen differ.
    c.mainWindow()->show();
    c.mainWindow()->move(500, 400);
    QString opened;
    QPoint centre, screenCentre;
    // The handler runs while the window is open, so it copies out what is needed and leaves the
    // comparing for later. A failed QCOMPARE inside the lambda would return from the lambda only,
    // not from the test.
    handleNextModal([&](QDialog *d) {
        opened = d->objectName();
        centre = d->frameGeometry().center();
        screenCentre = d->screen()->availableGeometry().center();
    });
    click(c.mainWindow(), button.toLatin1().constData());
    QCOMPARE(opened, window);
    QVERIFY(f.messages.boxes.isEmpty());
    // manhattanLength() adds the distances on both axes, so an offset of (1, -1) gives 2 and
    // passes. That leaves room for the rounding of the centre of a window or screen with an even
    // size.
    QVERIFY2((centre - screenCentre).manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2 against %3,%4")
                                                                            .arg(centre.x())
                                                                            .arg(centre.y())
                                                                            .arg(screenCentre.x())
                                                                            .arg(screenCentre.y())));
}

// A complete ParGen.xml of the given device generation.
static QByteArray parGenOfType(const char *deviceType) {
    // The type is inserted as it stands, so a row can pass "0" as well as the hexadecimal "0x1".
    // The other elements must stay complete, because a missing one stops the build, as the
    // "element missing" row shows.
    return QByteArray("<GeneralParameter><Device_Type>") + deviceType +
           "</Device_Type><CAN_ID>10</CAN_ID><CAN_BR>8</CAN_BR><CAN_Start>0</CAN_Start>"
           "<CAN_NetStart>0</CAN_NetStart><CAN_NS_Delay>0</CAN_NS_Delay><CAN_TO>10000</CAN_TO>"
           "<ETH_IP1>192</ETH_IP1><ETH_IP2>168</ETH_IP2><ETH_IP3>0</ETH_IP3><ETH_IP4>5</ETH_IP4>"
           "<ETH_SM1>255</ETH_SM1><ETH_SM2>255</ETH_SM2><ETH_SM3>255</ETH_SM3><ETH_SM4>0</ETH_SM4>"
           "<ETH_GAT1>192</ETH_GAT1><ETH_GAT2>168</ETH_GAT2><ETH_GAT3>0</ETH_GAT3><ETH_GAT4>1</ETH_GAT4>"
           "<EN_GAT>0</EN_GAT><ETH_Port>10001</ETH_Port><ETH_Proto>0</ETH_Proto></GeneralParameter>";
}

// An empty window name in a row means that the build must stop: no window opens and no image is
// written. The texts in boxes are fragments, compared in the order in which the boxes appear.
void TestMainWindow::update_device_builds_images_then_opens_its_window_data() {
    QTest::addColumn<QByteArray>("parGen");
    QTest::addColumn<QByteArray>("rpdo");
    QTest::addColumn<bool>("goOn"); // the answer to a warning
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("boxes"); // what each box shown says, in part
    // Empty content tells the test to write no file at all, not to write an empty one.
    const QByteArray noRows;
    // 0x181 is 256 + 128 + 1 = 385, so both rows carry the same identifier, once in hexadecimal
    // and once in decimal. The warning is expected with the number 2 although the whole file is
    // one line of text: it counts rows.
    const QByteArray repeated = "<rpdodef><row COB-ID=\"0x181\" Dimension=\"8\" TimeOut=\"\" Mnemonic=\"\"/>"
                                "<row COB-ID=\"385\" Dimension=\"8\" TimeOut=\"\" Mnemonic=\"\"/></rpdodef>";
    // 0x10181 is 65921 and exceeds the 16-bit maximum of 65535. Its low 16 bits are 0x181, so
    // cutting the value down would silently turn it into a valid identifier.
    const QByteArray wide = "<rpdodef><row COB-ID=\"0x10181\" Dimension=\"8\" TimeOut=\"\" Mnemonic=\"\"/></rpdodef>";
    QTest::newRow("no ParGen.xml: warned, serial")
        << QByteArray() << noRows << true << "FBootSer" << QStringList{"ParGen.xml: warning: the file is missing"};
    // The same warning as in the row above, answered with No: nothing is built and no window
    // follows.
    QTest::newRow("no ParGen.xml: warned, cancelled")
        << QByteArray() << noRows << false << "" << QStringList{"ParGen.xml: warning: the file is missing"};
    QTest::newRow("generation 0: serial") << parGenOfType("0") << noRows << true << "FBootSer" << QStringList();
    QTest::newRow("generation 0x1: Ethernet") << parGenOfType("0x1") << noRows << true << "FBootTCP"
                                              << QStringList();
    QTest::newRow("repeated Cob-ID: warned, built")
        << parGenOfType("0") << repeated << true << "FBootSer" << QStringList{"rpdodef.xml:2: warning: Same Cob-ID"};
    // goOn is true here and in the rows below, yet the build stops: an error cannot be answered
    // away as a warning can.
    QTest::newRow("Cob-ID wider than 16 bits: stops with the problems")
        << parGenOfType("0") << wide << true << "" << QStringList{"rpdodef.xml:1: error: "};
    // Many elements are missing, but a single box is expected, and it has to name CAN_ID.
    QTest::newRow("element missing: stops with a message")
        << QByteArray("<GeneralParameter><Device_Type>1</Device_Type></GeneralParameter>") << noRows << true << ""
        << QStringList{"ParGen.xml: CAN_ID: error: the element is missing"};
    QTest::newRow("malformed: stops with a message")
        << QByteArray("<GeneralParameter><CAN_ID>") << noRows << true << "" << QStringList{"ParGen.xml: error: "};
}

void TestMainWindow::update_device_builds_images_then_opens_its_window() {
    QFETCH(QByteArray, parGen);
    QFETCH(QByteArray, rpdo);
    QFETCH(bool, goOn);
    QFETCH(QString, window);
    QFETCH(QStringList, boxes);
    ShellFixture f;
    // The recorder gives this answer to each question, so it must be set before the click.
    f.messages.answer = goOn ? MessageService::Answer::Yes : MessageService::Answer::No;
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/Line 5/bin"))));
    // For an empty array the file stays absent, which is what the rows for a missing ParGen.xml
    // rely on.
    if (!parGen.isEmpty())
        f.writeFile(QStringLiteral("PROJECTS/Line 5/ParGen.xml"), parGen);
    if (!rpdo.isEmpty())
        f.writeFile(QStringLiteral("PROJECTS/Line 5/rpdodef.xml"), rpdo);
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastproj><projectname>Line 5</projectname></lastproj></Conf_Settings>");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    const bool built = !window.isEmpty();
    QString opened;
    // A handler is registered only if a window is due. Otherwise opened stays a null string, which
    // QString treats as equal to the empty name in the row.
    if (built)
        handleNextModal([&](QDialog *d) { opened = d->objectName(); });
    click(c.mainWindow(), "Btn_CreateBin");
    QCOMPARE(opened, window);
    QVERIFY(!QApplication::activeModalWidget());
    // Both images are expected for the serial and the Ethernet window alike. When the build stops,
    // neither may be left behind.
    QCOMPARE(QFile::exists(f.path(QStringLiteral("PROJECTS/Line 5/bin/bank.bin"))), built);
    QCOMPARE(QFile::exists(f.path(QStringLiteral("PROJECTS/Line 5/bin/bank2.bin"))), built);
    // Comparing the counts first catches unexpected boxes and keeps at(i) in range in the loop.
    QCOMPARE(f.messages.boxes.size(), boxes.size());
    for (int i = 0; i < boxes.size(); ++i)
        QVERIFY2(f.messages.boxes.at(i).text.contains(boxes.at(i)), qPrintable(f.messages.boxes.at(i).text));
}

void TestMainWindow::closing_writes_settings_even_unchanged() {
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // Start-up alone must not write the settings, so the file found below can only come from
    // closing.
    QVERIFY(!QFile::exists(f.path(QStringLiteral("Fabrikor.xml"))));
    // The window has to be visible first, or the check after the click would hold without any
    // closing.
    c.mainWindow()->show();
    click(c.mainWindow(), "Btn_Close");
    QVERIFY(!c.mainWindow()->isVisible());
    // The whole file is compared byte for byte, so the order of the elements counts too. An empty
    // project name is written as a self-closing element.
    QCOMPARE(f.settingsFile(),
             QByteArray("<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>"
                        "192.168.2.205</ipaddress></lastipadd><lastlang><language>English</language>"
                        "</lastlang><lastinternet><enable_internet>0</enable_internet>"
                        "<enable_update>0</enable_update></lastinternet></Conf_Settings>"));
}

void TestMainWindow::options_ok_writes_settings_and_starts_timer() {
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // This handler ends the dialog itself by pressing OK, after ticking both options.
    handleNextModal([](QDialog *d) {
        d->findChild<QCheckBox *>(QStringLiteral("CB_En_Con"))->setChecked(true);
        d->findChild<QCheckBox *>(QStringLiteral("CB_Update"))->setChecked(true);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    click(c.mainWindow(), "Btn_Opz");
    // One search covers both options because the two elements are written next to each other in
    // this order.
    QVERIFY(
        f.settingsFile().contains("<enable_internet>1</enable_internet><enable_update>1</enable_update>"));
    // The new options must take effect at once, without a restart of the program.
    QVERIFY(c.mainWindow()->findChild<QTimer *>(QStringLiteral("Timer_Update"))->isActive());
}

void TestMainWindow::options_cancel_writes_nothing() {
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // The box is ticked so that there is a change to discard. Cancel must then leave both the
    // shared state and the disk alone.
    handleNextModal([](QDialog *d) {
        d->findChild<QCheckBox *>(QStringLiteral("CB_En_Con"))->setChecked(true);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    });
    click(c.mainWindow(), "Btn_Opz");
    // The main window stays open in this test, since closing it would write the file.
    QVERIFY(!QFile::exists(f.path(QStringLiteral("Fabrikor.xml"))));
    QVERIFY(!f.state.Enable_Internet);
}

void TestMainWindow::create_then_open_configurations() {
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFFabrikoreFirmWare *w = c.mainWindow();
    // The name is typed key by key and confirmed with Return, so the dialog must accept the key
    // without a click on a button.
    handleNextModal([](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("E_New_Proj"));
        QTest::keyClicks(edit, QStringLiteral("Line 1"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    click(w, "Btn_New");
    QCOMPARE(textOf(w, "L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(textOf(w, "L_Name_Conf_L2"), QStringLiteral("Line 1"));
    // Creating a configuration makes its folder with a bin folder inside and also a first
    // ParGen.xml, not just the paths in the state.
    QVERIFY(QFileInfo(f.path(QStringLiteral("PROJECTS/Line 1/bin"))).isDir());
    QVERIFY(QFile::exists(f.state.File_ParGen));
    QCOMPARE(QFileInfo(f.state.File_ParGen).dir(), QDir(f.path(QStringLiteral("PROJECTS/Line 1"))));

    // This folder is made while the program is running, so the open window must read the list from
    // disk rather than from what it knew at start.
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/Alpha"))));
    handleNextModal(
        [](QDialog *d) {
            // The configuration in use is expected to be preselected, while row 0 must be Alpha,
            // which comes first by name although it was created last. The handler only selects;
            // the Accepted passed after it ends the dialog.
            auto *list = d->findChild<QListWidget *>(QStringLiteral("ListBox1"));
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->currentItem()->text(), QStringLiteral("Line 1"));
            list->setCurrentRow(0);
        },
        QDialog::Accepted);
    click(w, "Btn_Open");
    QCOMPARE(f.state.Project_Name, QStringLiteral("Alpha"));
    QCOMPARE(textOf(w, "L_Name_Conf_L2"), QStringLiteral("Alpha"));
    QCOMPARE(QFileInfo(f.state.File_TPDO).dir(), QDir(f.path(QStringLiteral("PROJECTS/Alpha"))));
}

void TestMainWindow::open_with_no_configurations_leaves_none() {
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // There is nothing to select, so the dialog is merely accepted. OK on an empty list must count
    // as no choice and leave the texts of the first start in place.
    handleNextModal(nullptr, QDialog::Accepted);
    click(c.mainWindow(), "Btn_Open");
    QVERIFY(f.state.Project_Dir.isEmpty());
    QCOMPARE(textOf(c.mainWindow(), "L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    QCOMPARE(textOf(c.mainWindow(), "L_Name_Conf_L2"),
             QStringLiteral("Use Step1 to open or create new configuration"));
}

void TestMainWindow::cancel_leaves_configuration_unchanged() {
    ShellFixture f;
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/Beta"))));
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/Alpha"))));
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastproj><projectname>Beta</projectname></lastproj></Conf_Settings>");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    const QString dir = f.state.Project_Dir;
    // Beta is active, so row 0, Alpha, is a real change of selection that Cancel has to drop.
    handleNextModal([](QDialog *d) {
        d->findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(0);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    });
    click(c.mainWindow(), "Btn_Open");
    // The name is typed but never confirmed, so no folder Gamma may appear.
    handleNextModal([](QDialog *d) {
        QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("E_New_Proj")), QStringLiteral("Gamma"));
    });
    click(c.mainWindow(), "Btn_New");
    QCOMPARE(f.state.Project_Name, QStringLiteral("Beta"));
    QCOMPARE(f.state.Project_Dir, dir);
    QCOMPARE(textOf(c.mainWindow(), "L_Name_Conf_L2"), QStringLiteral("Beta"));
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("PROJECTS/Gamma"))));
}

void TestMainWindow::web_address_opens_home_page() {
    ShellFixture f;
    f.start();
    const WebHost host(QStringLiteral("http://127.0.0.1:9"));
    Configurator c(f.state, host, f.services());
    auto *label = c.mainWindow()->findChild<QLabel *>(QStringLiteral("L_Vexlor"));
    QCOMPARE(label->text(), QStringLiteral("127.0.0.1"));
    QTest::mouseClick(label, Qt::LeftButton);
    // Comparing the whole list also proves that one click opens the page once.
    QCOMPARE(f.urls.urls, QList<QUrl>{host.homePage()});
}

void TestMainWindow::placeholder_host_opens_nothing() {
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // The same click as in the test above, but with the placeholder host it must have no effect.
    QTest::mouseClick(c.mainWindow()->findChild<QLabel *>(QStringLiteral("L_Vexlor")), Qt::LeftButton);
    QVERIFY(f.urls.urls.isEmpty());
}

// The server reports 2.103 first and 2.102 later. The link must appear for the former and go away
// for the latter, so the comparison has to tell versions apart by their last digit.
void TestMainWindow::timer_shows_download_link_when_newer() {
    LocalHttpServer server;
    server.reply(200, "VER. 2.103");
    ShellFixture f;
    f.writeFile(
        QStringLiteral("Fabrikor.xml"),
        "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
        "</lastinternet></Conf_Settings>");
    f.start();
    Configurator c(f.state, WebHost(server.base()), f.services());
    TFFabrikoreFirmWare *w = c.mainWindow();
    QTimer *timer = w->findChild<QTimer *>(QStringLiteral("Timer_Update"));
    QVERIFY(timer->isActive());
    // The first query is due after 60000 ms, one minute. The later interval of 7200000 ms is two
    // hours.
    QCOMPARE(timer->interval(), 60000);
    // The first wait is cut to 20 ms for the test. Switching the timer off and on again starts it
    // afresh with the new intervals.
    w->updateTimer()->setIntervals(20, 7200000);
    w->updateTimer()->setEnabled(false);
    w->updateTimer()->setEnabled(true);
    auto *link = w->findChild<QLabel *>(QStringLiteral("LL_Update"));
    // The timer and the reply both arrive through the event loop, so the check is repeated while
    // events are processed instead of being made once.
    QTRY_VERIFY(!link->isHidden());
    QVERIFY(link->text().contains(QStringLiteral("New Version Available. Click Here for more Details")));
    // After the first query the timer changes to the long interval, so no second request may have
    // come in.
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(timer->interval(), 7200000);
    // Emitting the signal replaces a mouse click, which would have to hit the link's text inside
    // the label.
    Q_EMIT link->linkActivated(QString());
    QCOMPARE(f.urls.urls, QList<QUrl>{WebHost(server.base()).downloadPage()});

    server.reply(200, "VER. 2.102");
    // The timer now waits two hours. It has to be restarted with the short first interval, or the
    // second reply would not be fetched before QTRY_VERIFY gives up.
    w->updateTimer()->setIntervals(20, 7200000);
    w->updateTimer()->setEnabled(false);
    w->updateTimer()->setEnabled(true);
    QTRY_VERIFY(link->isHidden());
}

// Folder names, language names and translated texts are data, never markup.

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
