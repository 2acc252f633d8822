// Saves pictures of the serial and the Ethernet update windows, both pages of each, as a user sees
// them: update_window_shots OUTPUT_DIR (run under xvfb-run, or with QT_QPA_PLATFORM=offscreen).
// Nothing is sent on the network and no updater is started.
#include "core/app_state.h"
#include "lang/default_lang.h"
#include "lang/lang_ids.h"
#include "common/testing/window_pictures.h"
#include "look/window_services.h"
#include "update/pinger.h"
#include "update/port_lister.h"
#include "update/ui/tf_boot_ser.h"
#include "update/ui/tf_boot_tcp.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

namespace {

class ShownPorts : public PortLister {
public:
    QList<Port> EnumPorts() override {
        return {{QStringLiteral("ttyS0"), QStringLiteral("/dev/ttyS0")},
                {QStringLiteral("ttyUSB0"), QStringLiteral("/dev/ttyUSB0")}};
    }
};

// Every echo "comes back" at once; no packet leaves the machine.
class AnsweringPinger : public Pinger {
public:
    bool echo(const QString &, int, Reply &reply, QString &) override {
        reply = Reply::Data;
        return true;
    }
};

bool click(QWidget &w, const char *name) {
    auto *button = w.findChild<QPushButton *>(QString::fromLatin1(name));
    if (!button || !button->isVisible() || !button->isEnabled()) {
        std::fprintf(stderr, "%s: no %s to click\n", qPrintable(w.objectName()), name);
        return false;
    }
    button->click();
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: update_window_shots OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    PrintingMessageService messages;
    DesktopUrlOpener links;
    const WindowServices services{messages, links};

    AppState s;
    fillDefaultTexts(s);
    // Update is never clicked; these only make the windows' command lines plausible.
    s.Exe_Dir = QStringLiteral("/opt/SW48260");
    s.Master_Dir = QStringLiteral("/opt/SW48260/MASTER");
    s.Project_Dir = QStringLiteral("/opt/SW48260/PROJECTS/Line_1");
    auto noProgram = [](const QString &program, const QStringList &, int) {
        std::fprintf(stderr, "not started: %s\n", qPrintable(program));
    };

    bool ok = true;
    ShownPorts ports;
    TFBootSer serial(s, services, ports, noProgram);
    serial.show();
    ok &= saveWindowPicture(serial, out.filePath(QStringLiteral("update_serial_page1.png")));
    ok &= click(serial, "Btn_Next");
    ok &= saveWindowPicture(serial, out.filePath(QStringLiteral("update_serial_page2.png")));
    serial.hide();

    AnsweringPinger pinger;
    TFBootTCP ethernet(s, services, pinger, noProgram);
    ethernet.show();
    ok &= click(ethernet, "Btn_Ping");
    const QLabel *result = ethernet.findChild<QLabel *>(QStringLiteral("LPing"));
    if (!result || result->text() != s.SL_Lang.value(L::tcpDeviceFound)) {
        std::fprintf(stderr, "the device check did not find the device\n");
        ok = false;
    }
    ok &= saveWindowPicture(ethernet, out.filePath(QStringLiteral("update_ethernet_page1.png")));
    ok &= click(ethernet, "Btn_Next");
    ok &= saveWindowPicture(ethernet, out.filePath(QStringLiteral("update_ethernet_page2.png")));
    ethernet.hide();

    return ok ? 0 : 1;
}
