/*
 * Makes file writes fail under a real main window and checks how it copes. The tests start a
 * ShellFixture, build a Configurator on its state and services, and arrange a fault: a filled
 * disk, a folder in a file's place or a missing folder. They then click a button and read what the
 * fixture's message recorder caught. The fault must stand before the click, and start-up must not
 * meet it.
 */
#include "common/testing/full_disk.h"
#include "core/project_selection.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tests/shell_fixture.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"

#include "project/pargen_file.h"

#include <QCheckBox>
#include <QTest>

namespace {

// Settings as an earlier run left them; a save that fails must leave exactly these bytes behind.
const QByteArray kRemembered =
    "<Conf_Settings><lastproj><projectname>Line 5</projectname></lastproj></Conf_Settings>";

// Points the running state's configuration at `dir`, as opening it would.
void useConfiguration(AppState &state, const QString &dir) {
    state.Project_Name = QStringLiteral("Line 5");
    state.Project_Dir = dir;
    Set_Files(state);
}

} // namespace

// What the main window does when a file cannot be written: it says why, keeps what the user
// set, and opens no update window on images that are not in place.
class TestMainWindowFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closing_on_full_disk_asks_data();
    void closing_on_full_disk_asks();
    void closing_with_folder_in_place_of_settings();
    void options_ok_on_full_disk_says_why();
    void update_device_stops_when_images_cannot_be_written_data();
    void update_device_stops_when_images_cannot_be_written();
};

void TestMainWindowFaults::closing_on_full_disk_asks_data() {
    QTest::addColumn<bool>("closeAnyway");
    QTest::newRow("stays open") << false;
    QTest::newRow("closes anyway") << true;
}

// Runs once with the user answering No and once with Yes. Last_IP gets a new value after the disk
// is filled, and closing tries to save it. The window stays or goes by the answer, while the old
// file and the new value both survive.
void TestMainWindowFaults::closing_on_full_disk_asks() {
    QFETCH(bool, closeAnyway);
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // Redirected after start-up, so start() reads the fixture's own folder and the save on closing
    // goes to the small disk.
    f.state.settingsDir = disk.path();
    const QString settings = disk.filePath(QStringLiteral("Fabrikor.xml"));
    {
        // The block closes the file before fill(): bytes still in QFile's buffer would otherwise
        // meet a disk without room.
        QFile old(settings);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QVERIFY(old.write(kRemembered) == kRemembered.size());
    }
    QVERIFY(disk.fill());
    f.state.Last_IP = QStringLiteral("10.1.2.3");
    f.messages.answer = closeAnyway ? MessageService::Answer::Yes : MessageService::Answer::No;

    c.mainWindow()->show();
    click(c.mainWindow(), "Btn_Close");
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Question);
    const QString text = f.messages.boxes.first().text;
    QVERIFY2(text.contains(settings) && text.contains(QStringLiteral("No space left on device")),
             qPrintable(text));
    QCOMPARE(c.mainWindow()->isVisible(), !closeAnyway);
    QCOMPARE(f.state.Last_IP, QStringLiteral("10.1.2.3"));
    QFile kept(settings);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), kRemembered);

    if (!closeAnyway) {
        // With room again, the next close writes the values the user set.
        QVERIFY(QFile::remove(disk.filePath(QStringLiteral(".filler"))));
        // The answer is still No, so a window that closes now shows that the save went through
        // without a question.
        click(c.mainWindow(), "Btn_Close");
        QVERIFY(!c.mainWindow()->isVisible());
        QFile now(settings);
        QVERIFY(now.open(QIODevice::ReadOnly));
        QVERIFY(now.readAll().contains("<ipaddress>10.1.2.3</ipaddress>"));
    }
}

// A folder called Fabrikor.xml blocks the save however much room there is. It is made after
// start(), which reads the settings from that place.
void TestMainWindowFaults::closing_with_folder_in_place_of_settings() {
    ShellFixture f;
    f.start();
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("Fabrikor.xml"))));
    Configurator c(f.state, kPlaceholder, f.services());
    f.messages.answer = MessageService::Answer::No;
    c.mainWindow()->show();
    click(c.mainWindow(), "Btn_Close");
    QCOMPARE(f.messages.boxes.size(), 1);
    QVERIFY(f.messages.boxes.first().text.contains(QStringLiteral("Fabrikor.xml")));
    QVERIFY(c.mainWindow()->isVisible());
    // The earlier No must not stop the same window from closing later.
    f.messages.answer = MessageService::Answer::Yes;
    click(c.mainWindow(), "Btn_Close");
    QVERIFY(!c.mainWindow()->isVisible());
}

void TestMainWindowFaults::options_ok_on_full_disk_says_why() {
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    f.state.settingsDir = disk.path();
    QVERIFY(disk.fill());
    // Registered before the click, because the dialog is modal and the click returns only once it
    // has closed.
    handleNextModal([](QDialog *d) {
        d->findChild<QCheckBox *>(QStringLiteral("CB_En_Con"))->setChecked(true);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    click(c.mainWindow(), "Btn_Opz");
    QCOMPARE(f.messages.boxes.size(), 1);
    const QString text = f.messages.boxes.first().text;
    QVERIFY2(text.contains(disk.filePath(QStringLiteral("Fabrikor.xml"))) &&
                 text.contains(QStringLiteral("No space left on device")),
             qPrintable(text));
    QVERIFY(f.state.Enable_Internet); // the choice stays for this run and the next save
    // This disk held no settings file before, so even an empty one would be a remnant of the
    // failed save.
    QVERIFY(!QFile::exists(disk.filePath(QStringLiteral("Fabrikor.xml"))));
}

// The test body compares the fault strings literally, so a fault renamed here must be renamed
// there too.
void TestMainWindowFaults::update_device_stops_when_images_cannot_be_written_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("full disk") << "full"
                               << "No space left on device";
    QTest::newRow("no bin folder") << "no bin"
                                   << "bin: error: the folder is missing";
    QTest::newRow("folder in place of bank2.bin") << "bank2 folder"
                                                  << "bank2.bin";
}

void TestMainWindowFaults::update_device_stops_when_images_cannot_be_written() {
    QFETCH(QString, fault);
    QFETCH(QString, mentions);
    FullDisk disk;
    QTemporaryDir plain;
    const bool full = fault == QLatin1String("full");
    // Only the first row needs the small disk; the other two use an ordinary temporary folder.
    if (full)
        FULL_DISK_OR_SKIP(disk);
    const QString dir = full ? disk.path() : plain.path();
    const QString bin = QDir(dir).filePath(QStringLiteral("bin"));
    if (fault != QLatin1String("no bin"))
        QVERIFY(QDir().mkdir(bin));
    if (fault == QLatin1String("bank2 folder"))
        QVERIFY(QDir().mkdir(QDir(bin).filePath(QStringLiteral("bank2.bin"))));
    // A sound configuration: nothing for the check to warn of.
    QFile parGen(QDir(dir).filePath(QStringLiteral("ParGen.xml")));
    QVERIFY(parGen.open(QIODevice::WriteOnly));
    QVERIFY(parGen.write(composeParGen(ParGenValues::defaults())) > 0);
    // flush() reports a failed write, which close() would ignore.
    QVERIFY(parGen.flush());
    parGen.close();

    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    useConfiguration(f.state, dir);
    const QString bank = QDir(bin).filePath(QStringLiteral("bank.bin"));
    // The old image has to be written before fill(), as its 7 bytes might find no room afterwards.
    if (full) {
        QFile old(bank);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write("earlier"), 7);
        old.close();
        QVERIFY(disk.fill());
    }
    // Any update window that opens is noted and closed, so a failure cannot hang the test.
    QString opened;
    QTimer watch;
    watch.setInterval(5);
    // The timer also ticks inside a modal dialog's own event loop, so it reaches a window that
    // opens while the click is still running.
    connect(&watch, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = d->objectName();
            d->reject();
        }
    });
    watch.start();
    click(c.mainWindow(), "Btn_CreateBin");
    watch.stop();
    QCOMPARE(opened, QString());
    QCOMPARE(f.messages.boxes.size(), 1);
    const QString text = f.messages.boxes.first().text;
    // On the full disk the reason alone is not enough: the message must also name the image file.
    // A missing folder is reported by the folder's name, hence the exception.
    QVERIFY2(text.contains(mentions) && (fault == QLatin1String("no bin") || text.contains(QStringLiteral(".bin"))),
             qPrintable(text));
    if (full) {
        QFile kept(bank);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier"));
    } else {
        // In the bank2.bin row nothing blocks bank.bin itself, so its absence shows that one image
        // is not left behind without the other.
        QVERIFY(!QFile::exists(bank));
    }
}

QTEST_MAIN(TestMainWindowFaults)
#include "tst_main_window_faults.moc"
