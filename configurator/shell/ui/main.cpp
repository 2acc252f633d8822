#include "shell/command_line.h"
#include "shell/ui/build_images_action.h"
#include "shell/ui/run_configurator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

// Qt's platform without a screen, unless the caller chose one; Windows' own needs no display.
void useNoDisplay() {
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

int runWindows(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SW48260"));
    return runConfigurator(app);
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1) {
        // No display needed here, so no GUI application object; the report lays out pages, which
        // takes fonts, but still no display.
        std::unique_ptr<QCoreApplication> app;
        if (commandDrawsPages(QString::fromLocal8Bit(argv[1]))) {
            useNoDisplay();
            app = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        QCoreApplication::setApplicationName(QStringLiteral("SW48260"));
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runCommandLine(QCoreApplication::arguments().mid(1), out, err, buildImagesAction());
    }
    return runWindows(argc, argv);
}
