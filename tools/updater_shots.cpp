// Runs the updater's window in automatic mode against the device simulator on its pseudo-terminal
// and saves a picture of the automatic panel once the update has succeeded, and one of the manual
// panel: updater_shots OUTPUT_DIR (run under xvfb-run, or with QT_QPA_PLATFORM=offscreen).
// The simulator is looked up in SW48260_BIN_DIR, else in ../bin beside this program.
#include "common/testing/window_pictures.h"
#include "devsim/testing/devsim_process.h"
#include "updater/ui/tf_update.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace ser48260;

namespace {

constexpr int runBoundMs = 60000;

QByteArray pattern(int n, int seed) {
    QByteArray b(n, 0);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 11 + seed + i / 256) & 0xFF);
    return b;
}

bool writeFile(const QString &path, const QByteArray &data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// No file is ever asked for; a reason goes to standard error, not into a box nobody sees.
UpdateWindowServices shotServices() {
    static PrintingMessageService printed;
    UpdateWindowServices services;
    services.askSaveFile = [](QWidget *, const QString &) { return QString(); };
    services.askOpenFile = services.askSaveFile;
    services.messages = &printed;
    return services;
}

int fail(const char *why) {
    std::fprintf(stderr, "updater_shots: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: updater_shots OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    QTemporaryDir dir;
    const QString firmware = dir.filePath(QStringLiteral("MASTER/sim48260.sim"));
    const QString bin = dir.filePath(QStringLiteral("PROJECTS/Line_1/bin")) + QLatin1Char('/');
    // Sizes that end inside a block, as real images do.
    if (!dir.isValid() || !writeFile(firmware, pattern(128 * 40 + 44, 1)) ||
        !writeFile(bin + QStringLiteral("bank.bin"), pattern(300, 2)))
        return fail("cannot write the images into a temporary folder");

    DevsimProcess sim;
    if (!sim.start()) {
        std::fprintf(stderr, "updater_shots: the simulator %s did not start: %s\n",
                     qPrintable(DevsimProcess::programPath()), qPrintable(sim.errorText()));
        return 1;
    }

    int code = -1;
    {
        const QStringList args{sim.ptyPath(),
                               QStringLiteral("FW"),
                               QStringLiteral("FR"),
                               QStringLiteral("PW"),
                               QStringLiteral("PR"),
                               firmware,
                               bin};
        TFUpdate FUpdate(readUpdateRequest(args), AutoSettings{}, shotServices());
        QEventLoop loop;
        QObject::connect(FUpdate.sequence(), &AutoSequence::finished, &loop, [&](int exitCode) {
            code = exitCode;
            loop.quit();
        });
        QTimer::singleShot(runBoundMs, &loop, &QEventLoop::quit);
        FUpdate.show();
        loop.exec();
        if (code != exit_code::Ok) {
            if (code < 0)
                std::fprintf(stderr, "updater_shots: the update did not end within %d s\n",
                             runBoundMs / 1000);
            else
                std::fprintf(stderr, "updater_shots: the update failed with exit code %d\n", code);
            std::fprintf(stderr, "INIT : %s\nFIRMWARE : %s\nPROJECT : %s\n",
                         qPrintable(FUpdate.LInit->text()), qPrintable(FUpdate.LFirm->text()),
                         qPrintable(FUpdate.LProj->text()));
            FUpdate.close();
            return 1;
        }
        if (!saveWindowPicture(FUpdate, out.filePath(QStringLiteral("updater_auto_done.png"))))
            return 1;
        FUpdate.close();
    }
    if (sim.stop() != 0)
        return fail("the simulator did not end cleanly");

    TFUpdate manual(readUpdateRequest({}), AutoSettings{}, shotServices());
    manual.show();
    if (!saveWindowPicture(manual, out.filePath(QStringLiteral("updater_manual.png"))))
        return 1;
    manual.close();
    return 0;
}
