/*
 * Drives the update window as a user would, clicking its named child widgets and closing it, with
 * a fake device at the far end of the link. Rig builds the window; its arguments choose the manual
 * panel (an empty list) or the automatic one (port, four switches, firmware file, folder). File
 * dialogs return a path set beforehand and message boxes go to a recorder, so no test stops on a
 * modal window. Transfers go on while the test runs, so their outcome is polled with time limits.
 * The device's shape hook delays or spoils replies where a test needs time to act or an error to
 * happen.
 */
#include "common/testing/recording_message_service.h"
#include "updater/link/testing/fake_device_transport.h"
#include "updater/sequence/testing/fifo_guard.h"
#include "updater/sequence/testing/quick_settings.h"
#include "updater/ui/tf_progress.h"
#include "updater/ui/tf_update.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;
using ser48260::testing::FakeDevice;
using ser48260::testing::FakeDeviceTransport;
using ser48260::testing::quickAutoSettings;

namespace {

// The device and the folder are declared before the window and so outlive it: a transfer cancelled
// by the window's destructor still finds both.
struct Rig {
    // Shared with each transport the link factory makes, so a test can change the device or look
    // at its frames while the window holds a link to it.
    std::shared_ptr<FakeDevice> dev = std::make_shared<FakeDevice>();
    QTemporaryDir dir;
    std::unique_ptr<TFUpdate> w;
    int dialogs = 0;
    QString chosen;
    RecordingMessageService messages;

    explicit Rig(const QStringList &args) {
        // Serves as both the save and the open dialog. An empty chosen acts like a cancelled
        // dialog, and dialogs shows whether the window got as far as asking.
        auto pick = [this](QWidget *, const QString &) {
            ++dialogs;
            return chosen;
        };
        UpdateWindowServices services;
        services.askSaveFile = pick;
        services.askOpenFile = pick;
        services.messages = &messages;
        w = std::make_unique<TFUpdate>(readUpdateRequest(args), quickAutoSettings(), services);
        auto d = dev;
        // Replaced after the constructor has run, which is early enough for both panels: Button2
        // calls makeLink when clicked, and the sequence, started later by a timer, calls the
        // window's makeLink at the moment it needs a link.
        w->makeLink = [d](const QString &port, const LinkSettings &ls) {
            return std::make_unique<Tarm_SER>(
                port, [d] { return std::make_unique<FakeDeviceTransport>(d); }, ls);
        };
        w->show();
    }
    // Searches by object name through all levels of children. A wrong name or type gives null,
    // which the tests dereference unchecked, so names here must match those set in the window.
    template <class T> T *find(const char *name) { return w->findChild<T *>(QLatin1String(name)); }
    // The clicked slot has run by the time this returns. For Button2 that includes its wait for
    // the port, so labels and link can be checked at once.
    void click(const char *name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
};

} // namespace

// Every test builds its own Rig, so nothing carries over between them. A slot whose name ends in
// _data supplies the rows for the test of the same name.
class TestSerWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void manual_panel();
    void buttons_do_nothing_before_init();
    void init_reports_port();
    void manual_read_with_progress();
    void manual_cancel();
    void manual_write_refused_data();
    void manual_write_refused();
    void manual_write_past_range_end();
    void manual_read_into_fifo_refused();
    void progress_centred_on_screen();
    void automatic_panel_runs_sequence();
    void automatic_panel_gives_the_reason();
    void closing_while_waiting_cancels();
    void closing_during_transfer_asks_data();
    void closing_during_transfer_asks();
    void both_panels_keep_a_log();
};

// An empty argument list opens the manual panel. Button9 and Button11 must be disabled, as the
// window connects no slot to them.
void TestSerWindows::manual_panel() {
    Rig r({});
    QCOMPARE(r.w->windowTitle(), QString("SW48260 Serial Update"));
    QCOMPARE(r.w->size(), QSize(442, 237));
    QVERIFY(r.find<QWidget>("P_Manual")->isVisible());
    QVERIFY(!r.find<QWidget>("P_Auto")->isVisible());
    QCOMPARE(r.find<QWidget>("P_Manual")->palette().color(QPalette::Window), QColor(Qt::yellow));
    QVERIFY(r.find<QComboBox>("CB_ComPort")->isEditable());
    QCOMPARE(r.find<QPushButton>("Button5")->text(), QString("Read program memory"));
    QVERIFY(!r.find<QPushButton>("Button9")->isEnabled());
    QVERIFY(!r.find<QPushButton>("Button11")->isEnabled());
    QCOMPARE(r.find<QLabel>("Label1")->text(), QString("----"));
}

// Without a link each slot returns before it asks for a file, so the dialog count must stay at 0.
// The path is set all the same: a dialog opened by mistake would then give a usable name and the
// later checks would notice.
void TestSerWindows::buttons_do_nothing_before_init() {
    Rig r({});
    r.chosen = r.dir.filePath("x.bin");
    for (const char *b : {"Button5", "Button6", "Button1", "Button3", "Button7", "Button8", "Button10"})
        r.click(b);
    QCOMPARE(r.dialogs, 0);
    QVERIFY(!r.w->link());
    QVERIFY(!r.w->Progress()->isVisible());
}

void TestSerWindows::init_reports_port() {
    Rig r({});
    r.find<QComboBox>("CB_ComPort")->setEditText("/dev/pts/99");
    r.click("Button2");
    QCOMPARE(r.w->link()->Port_Name, QString("/dev/pts/99"));
    QCOMPARE(r.find<QLabel>("Label1")->text(), QString("Initialized"));
    // The label is refreshed by a one-second timer, so it needs polling. The three numbers are
    // State, Block_Count and Error_Flag, all 0 on a fresh, idle link.
    QTRY_COMPARE_WITH_TIMEOUT(r.find<QLabel>("Label3")->text(), QString("0  0  0"), 3000);
    // A second Init replaces the link; a port that refuses shows the error.
    r.dev->refuseOpen = true;
    r.click("Button2");
    // A refused port still leaves a link object behind, with Port_Open at 0.
    QCOMPARE(r.w->link()->Port_Open.load(), 0);
    QCOMPARE(r.find<QLabel>("Label1")->text(), QString("Error in init"));
    r.chosen = r.dir.filePath("x.bin");
    // Since the link exists, this click gets past the null check and the dialog. The progress
    // window stays hidden because it is shown only when the link answers Started.
    r.click("Button5");
    QVERIFY(!r.w->Progress()->isVisible());
}

void TestSerWindows::manual_read_with_progress() {
    Rig r({});
    r.click("Button2");
    r.chosen = r.dir.filePath("pg.bin");
    // A fill value other than 0 or 0xFF makes it plain that the file's bytes came from the
    // device's memory.
    r.dev->external.fill(0x3C);
    r.click("Button3");
    QCOMPARE(r.dialogs, 1);
    QVERIFY(r.w->Progress()->isVisible());
    // The progress window closes itself once the link is idle, so its disappearance marks the end
    // of the transfer; only then are the result and the file looked at.
    QTRY_VERIFY_WITH_TIMEOUT(!r.w->Progress()->isVisible(), 10000);
    QCOMPARE(r.w->link()->lastResult.load(), int(Tarm_SER::Done));
    QFile f(r.chosen);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(65536, 0x3C));
}

// Wherever the main window stands, the progress window opens in the middle of the screen.
void TestSerWindows::progress_centred_on_screen() {
    Rig r({});
    const QRect avail = r.w->screen()->availableGeometry();
    // In the corner, the window is well away from the middle of the screen, so a progress window
    // centred on its parent would fail. On a 1920 by 1080 screen the middle is near x 960, while
    // this window, 442 wide, ends near x 447.
    r.w->move(avail.topLeft() + QPoint(5, 5));
    r.click("Button2");
    // Three milliseconds a reply keep the read going while the geometry is checked and Cancel is
    // clicked.
    r.dev->shape = [](int, const QByteArray &, const QByteArray &reply) {
        QThread::msleep(3);
        return reply;
    };
    // The same progress window object is shown both times, so the second round proves that it is
    // centred anew at each showing and does not keep an earlier place.
    for (int round = 0; round < 2; ++round) {
        r.chosen = r.dir.filePath("fw.bin");
        r.click("Button5");
        TFprogress *p = r.w->Progress();
        QVERIFY(p->isVisible());
        const QRect frame = p->frameGeometry();
        // One pixel of slack covers the rounding of QRect::center: a width of 100 from 0 gives 49,
        // a width of 101 gives 50.
        QVERIFY2(qAbs(frame.center().x() - avail.center().x()) <= 1 &&
                     qAbs(frame.center().y() - avail.center().y()) <= 1,
                 qPrintable(QString("progress at %1,%2 %3x%4 on %5,%6 %7x%8")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(avail.x())
                                .arg(avail.y())
                                .arg(avail.width())
                                .arg(avail.height())));
        // Guards the test itself: if the main window covered the middle, centring on the parent
        // and on the screen could not be told apart.
        QVERIFY(!r.w->frameGeometry().contains(frame.center()));
        QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!p->isVisible(), 3000);
        // The window hides before the link has necessarily finished cancelling. The next round's
        // click needs an idle link, so the result is waited for as well.
        QTRY_COMPARE_WITH_TIMEOUT(r.w->link()->lastResult.load(), int(Tarm_SER::Cancelled), 3000);
        r.w->move(avail.topLeft() + QPoint(40, 30)); // moved again before the second transfer
    }
}

void TestSerWindows::manual_cancel() {
    Rig r({});
    r.click("Button2");
    r.dev->shape = [](int, const QByteArray &, const QByteArray &reply) {
        QThread::msleep(3);
        return reply;
    };
    r.chosen = r.dir.filePath("fw.bin");
    r.click("Button5");
    QVERIFY(r.w->Progress()->isVisible());
    // Cancel must hit a transfer that is truly moving blocks, not one still starting.
    QTRY_VERIFY_WITH_TIMEOUT(r.w->link()->Block_Count > 2, 5000);
    QTest::mouseClick(r.w->Progress()->BitBtn1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!r.w->Progress()->isVisible(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(r.w->link()->lastResult.load(), int(Tarm_SER::Cancelled), 3000);
    // A file shorter than 131072 bytes shows that the read was cut off and did not run to its end
    // before the click.
    QVERIFY(QFileInfo(r.chosen).size() < 131072);
    // The link takes the next operation.
    r.chosen = r.dir.filePath("var.bin");
    r.dev->shape = nullptr;
    // Var is read after a cancelled program read; a full 65536 bytes prove that the cancel left
    // nothing in the link to cut the next transfer short.
    r.click("Button8");
    QTRY_VERIFY_WITH_TIMEOUT(!r.w->Progress()->isVisible(), 10000);
    QCOMPARE(QFileInfo(r.chosen).size(), 65536);
}

// Sizes are chosen at the edges. 0xFFC001 is one byte more than the 16760832 (0xFFC000) the
// message allows. From 0x10000, 0xFF0080 bytes would run to 0x1000080. The low 32 bits of
// 0x100000000 are all zero, so a size cut to 32 bits would be reported as empty, not as 4294967296
// bytes.
void TestSerWindows::manual_write_refused_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<qint64>("size"); // -3: a FIFO
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << "Button6" << 0LL << "is empty";
    QTest::newRow("program memory past the last address") << "Button6" << 0xFFC001LL << "at most 16760832";
    QTest::newRow("4 GiB file") << "Button7" << 0x100000000LL << "4294967296 bytes";
    QTest::newRow("Var range past the last address") << "Button10" << 0xFF0080LL << "from address 0x10000";
    QTest::newRow("a FIFO") << "Button6" << -3LL << "not a regular file";
}

void TestSerWindows::manual_write_refused() {
    QFETCH(QString, button);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    Rig r({});
    r.click("Button2");
    r.chosen = r.dir.filePath("image.bin");
    std::unique_ptr<FifoGuard> fifo;
    // Opening a FIFO to read normally blocks until a writer comes, so the window has to refuse it
    // by its type, before it opens it.
    if (size == -3) {
        fifo = std::make_unique<FifoGuard>(r.chosen);
        QVERIFY(fifo->made());
    } else {
        QFile f(r.chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size)); // sparse
    }
    r.click(qPrintable(button));
    QCOMPARE(r.dialogs, 1);
    QCOMPARE(r.messages.boxes.size(), 1);
    QVERIFY2(r.messages.texts().first().contains(reason), qPrintable(r.messages.texts().first()));
    QVERIFY(!r.w->Progress()->isVisible());
    // The refusal comes before the link is asked for anything: State is idle and the device has
    // received no frame.
    QCOMPARE(r.w->link()->State.load(), 0);
    // The device's mutex is held while its frames are examined, because the link may use the
    // device at the same time.
    std::lock_guard lock(r.dev->m);
    QVERIFY(r.dev->frames.isEmpty());
    QVERIFY(!fifo || !fifo->fired());
}

// The manual panel may run on past a range's end: the PG write goes on into the Var range.
void TestSerWindows::manual_write_past_range_end() {
    Rig r({});
    r.click("Button2");
    r.chosen = r.dir.filePath("pg.bin");
    // One block more than the PG range holds. Byte 65535 is 0x11 and byte 65536 is 0x22, so an
    // overrun that was dropped, or wrapped round to address 0, would show in the comparison.
    QByteArray image(65536 + 128, 0x11);
    image.replace(65536, 128, QByteArray(128, 0x22));
    QFile f(r.chosen);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(image), image.size());
    // Closed before the click so that all bytes are on disk when the window looks up the size by
    // path.
    f.close();
    r.click("Button7");
    QVERIFY(r.w->Progress()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!r.w->Progress()->isVisible(), 10000);
    QCOMPARE(r.w->link()->lastResult.load(), int(Tarm_SER::Done));
    QVERIFY(r.messages.boxes.isEmpty());
    std::lock_guard lock(r.dev->m);
    QCOMPARE(r.dev->external.left(image.size()), image);
}

void TestSerWindows::manual_read_into_fifo_refused() {
    Rig r({});
    r.click("Button2");
    r.chosen = r.dir.filePath("pg.bin");
    FifoGuard fifo(r.chosen);
    QVERIFY(fifo.made());
    // Here the refusal comes from the link, as a fileError when the read is started; the write
    // path refuses in the window's own check. Either way the user gets one box and no progress
    // window.
    r.click("Button3");
    QCOMPARE(r.messages.boxes.size(), 1);
    QVERIFY2(r.messages.texts().first().contains("regular file"), qPrintable(r.messages.texts().first()));
    QVERIFY(!r.w->Progress()->isVisible());
    QVERIFY(!fifo.fired());
}

void TestSerWindows::automatic_panel_runs_sequence() {
    QTemporaryDir d;
    // The folder stays empty, so the firmware phase can succeed while the project phase finds no
    // file.
    QDir(d.path()).mkdir("bin");
    QFile fw(d.filePath("fw.sim"));
    QVERIFY(fw.open(QIODevice::WriteOnly));
    // 1000 bytes are seven blocks of 128 and 104 bytes over, so a last, partly filled block is
    // covered too.
    fw.write(QByteArray(1000, 0x21));
    fw.close();
    Rig r({"COM7", "FW", "FR", "PW", "PR", fw.fileName(), d.filePath("bin") + "/"});
    QCOMPARE(r.w->size(), QSize(402, 162));
    QVERIFY(r.find<QWidget>("P_Auto")->isVisible());
    QCOMPARE(r.find<QLabel>("StaticText1")->text(), QString("Ver. " SW_PROJECT_VERSION));
    // The sequence starts from a timer, and no event loop has run since the window was made, so
    // the spy cannot miss the signal.
    QSignalSpy done(r.w->sequence(), &AutoSequence::finished);
    QVERIFY(done.wait(10000));
    // The port box is on the hidden manual panel, yet the start timer fills it from the arguments.
    QCOMPARE(r.find<QComboBox>("CB_ComPort")->currentText(), QString("COM7"));
    QCOMPARE(r.find<QLabel>("LInit")->text(), QString("OK"));
    QCOMPARE(r.find<QLabel>("LInit")->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QCOMPARE(r.find<QLabel>("LFirm")->text(), QString("OK"));
    QCOMPARE(r.find<QLabel>("LProj")->text(), QString("File Project not found"));
    QCOMPARE(r.find<QLabel>("LProj")->palette().color(QPalette::WindowText), QColor(Qt::red));
    // One failed phase decides the exit code, although the firmware phase ended OK.
    QCOMPARE(r.w->exitCode(), exit_code::projectFailed);
    QVERIFY(r.w->isVisible()); // stays open showing the outcome
}

void TestSerWindows::automatic_panel_gives_the_reason() {
    QTemporaryDir d;
    QFile fw(d.filePath("fw.sim"));
    QVERIFY(fw.open(QIODevice::WriteOnly));
    // Opened and closed without a write, which leaves a file of zero bytes.
    fw.close();
    Rig r({"COM7", "FW", "FR", "PW", "PR", fw.fileName(), d.path() + "/"});
    QSignalSpy done(r.w->sequence(), &AutoSequence::finished);
    QVERIFY(done.wait(10000));
    QCOMPARE(r.find<QLabel>("LFirm")->text(), QString("Error"));
    // The project phase never began after the firmware failure, so its label keeps the starting
    // text.
    QCOMPARE(r.find<QLabel>("LProj")->text(), QString("Waiting..."));
    QCOMPARE(r.messages.boxes.size(), 1);
    QVERIFY2(r.messages.texts().first().contains("is empty"), qPrintable(r.messages.texts().first()));
    QCOMPARE(r.w->exitCode(), exit_code::firmwareFailed);
    std::lock_guard lock(r.dev->m);
    QVERIFY(r.dev->frames.isEmpty());
}

void TestSerWindows::closing_while_waiting_cancels() {
    QTemporaryDir d;
    QFile fw(d.filePath("fw.sim"));
    QVERIFY(fw.open(QIODevice::WriteOnly));
    // A large image and slowed replies leave the write unfinished when the close arrives.
    fw.write(QByteArray(131072, 0x21));
    fw.close();
    Rig r({"COM7", "FW", "FR", "NO", "NO", fw.fileName(), d.path() + "/"});
    r.dev->shape = [](int, const QByteArray &, const QByteArray &reply) {
        QThread::msleep(2);
        return reply;
    };
    QTRY_COMPARE_WITH_TIMEOUT(r.find<QLabel>("LFirm")->text(), QString("Write in Progress..."), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(r.find<QProgressBar>("GPB")->value() > 0, 5000);
    // The recorder's preset answer lets the close go through. The next checks do not poll, so the
    // sequence must have stopped and given its exit code before close returns.
    r.w->close();
    QCOMPARE(r.w->exitCode(), exit_code::Closed);
    QVERIFY(!r.w->sequence()->isRunning());
}

// Closing, by the window manager or by Escape, asks first; no leaves the transfer running.
void TestSerWindows::closing_during_transfer_asks_data() {
    // A close request arrives through closeEvent and Escape through reject, two separate ways out
    // that must both ask.
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("escape");
    QTest::newRow("automatic, closed") << true << false;
    QTest::newRow("automatic, Escape") << true << true;
    QTest::newRow("manual, closed") << false << false;
}

void TestSerWindows::closing_during_transfer_asks() {
    QFETCH(bool, automatic);
    QFETCH(bool, escape);
    QTemporaryDir d;
    QFile fw(d.filePath("fw.sim"));
    QVERIFY(fw.open(QIODevice::WriteOnly));
    fw.write(QByteArray(131072, 0x21));
    fw.close();
    Rig r(automatic ? QStringList{"COM7", "FW", "FR", "NO", "NO", fw.fileName(), d.path() + "/"} : QStringList{});
    r.dev->shape = [](int, const QByteArray &, const QByteArray &reply) {
        QThread::msleep(2);
        return reply;
    };
    if (automatic) {
        QTRY_COMPARE_WITH_TIMEOUT(r.find<QLabel>("LFirm")->text(), QString("Write in Progress..."), 5000);
    } else {
        r.click("Button2");
        r.chosen = fw.fileName();
        r.click("Button6");
        QVERIFY(r.w->Progress()->isVisible());
    }
    // The panels show a running transfer differently: the sequence has its own flag, the manual
    // link a State other than 0.
    auto running = [&] { return automatic ? r.w->sequence()->isRunning() : r.w->link()->State != 0; };
    auto closeIt = [&] {
        if (escape)
            QTest::keyClick(r.w.get(), Qt::Key_Escape);
        else
            r.w->close();
    };
    r.messages.answer = MessageService::Answer::No;
    closeIt();
    QCOMPARE(r.messages.boxes.size(), 1);
    QCOMPARE(r.messages.boxes[0].buttons, MessageService::Buttons::YesNo);
    QVERIFY2(r.messages.boxes[0].text.contains("may be left without a working image"),
             qPrintable(r.messages.boxes[0].text));
    QVERIFY(r.w->isVisible());
    QVERIFY(running());
    // The window's own link is null in automatic mode, where the count starts from 0. In manual
    // mode a count of 5 here means that the next line waits for at least 8.
    const int before = r.w->link() ? r.w->link()->Block_Count.load() : 0;
    QTRY_VERIFY_WITH_TIMEOUT((automatic ? r.w->sequence()->link() : r.w->link())->Block_Count > before + 2, 5000);

    r.messages.answer = MessageService::Answer::Yes;
    closeIt();
    // One box more, not two. QDialog's closeEvent goes on to call reject, and the window's
    // m_closing flag keeps that second call from asking again.
    QCOMPARE(r.messages.boxes.size(), 2);
    QVERIFY(!r.w->isVisible());
    // A manual link winds down in its own time after the cancel, hence the polling.
    QTRY_VERIFY_WITH_TIMEOUT(!running(), 5000);
    // The exit code comes from the sequence's finished signal, so it is checked only where there
    // is a sequence.
    if (automatic)
        QCOMPARE(r.w->exitCode(), exit_code::Closed);
}

// The window writes the same account as the unattended run, and keeps its size for it.
void TestSerWindows::both_panels_keep_a_log() {
    QTemporaryDir d;
    const QString path = d.filePath("window.log");
    {
        // The block ends the windows, the account and the log before the file is read back. The
        // log is declared first, so it is destroyed last, after everything that writes through it.
        UpdateLog log;
        QVERIFY(log.open(path));
        auto account = std::make_shared<UpdateAccount>(log);
        Rig manual({});
        // Set before Init, so the link is given the account when Button2 makes it.
        manual.w->setAccount(account);
        // The first Init fails and the second succeeds, which gives the first two expected lines.
        manual.dev->refuseOpen = true;
        manual.find<QComboBox>("CB_ComPort")->setEditText("/dev/pts/98");
        manual.click("Button2");
        manual.dev->refuseOpen = false;
        manual.click("Button2");
        auto spoiled = std::make_shared<bool>(false);
        manual.dev->shape = [spoiled](int, const QByteArray &frame, const QByteArray &reply) {
            // Spoils exactly one reply. Frames of another length are let through by the first test
            // and do not use up the turn; exchange then gives false once and true from then on.
            if (frame.size() != boot::commandFrameLen || std::exchange(*spoiled, true))
                return reply;
            QByteArray bad = reply;
            // Puts a different digit in the last place, '1' for '0' and '0' for anything else, so
            // the reply is sure to differ and the checksum to fail.
            bad[bad.size() - 1] = bad[bad.size() - 1] == '0' ? '1' : '0';
            return bad;
        };
        manual.chosen = d.filePath("pg.bin");
        manual.click("Button3");
        QTRY_VERIFY_WITH_TIMEOUT(!manual.w->Progress()->isVisible(), 10000);
        QCOMPARE(manual.w->size(), QSize(442, 237));

        QFile fw(d.filePath("fw.sim"));
        QVERIFY(fw.open(QIODevice::WriteOnly));
        fw.write(QByteArray(300, 0x22));
        fw.close();
        Rig automatic({"COM7", "FW", "FR", "NO", "NO", fw.fileName(), d.path() + "/"});
        // The sequence already exists here, so setAccount passes the account straight to it,
        // before the start timer can fire.
        automatic.w->setAccount(account);
        QSignalSpy done(automatic.w->sequence(), &AutoSequence::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(automatic.w->size(), QSize(402, 162));
    }
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Regular expressions for chosen lines, in the order they must appear. The PG range of 65536
    // bytes makes 512 blocks of 128, and the block that was retried counts once among the good
    // ones.
    const QStringList expected{"Port /dev/pts/98 could not be opened: no such device",
                               "Port /dev/pts/98 opened",
                               "Link: read of the external memory 0x00000 to 0x0FFFF into .*pg\\.bin",
                               "read of block 0x00000 failed: bad checksum, .*retrying",
                               "Link: read ends: done, 512 good blocks",
                               "Port COM7 opened",
                               "Firmware phase ends: OK"};
    // The position only moves forward: lines that match nothing are passed over, and an expected
    // line that comes too early counts as missing.
    int at = 0;
    for (const QString &want : expected) {
        const QRegularExpression re(want);
        while (at < lines.size() && !re.match(lines[at]).hasMatch())
            ++at;
        QVERIFY2(at < lines.size(), qPrintable("missing or out of order: " + want + "\n" + lines.join('\n')));
    }
}

QTEST_MAIN(TestSerWindows)
#include "tst_ser_windows.moc"
