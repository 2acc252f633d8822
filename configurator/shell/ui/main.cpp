/*
 * Chooses between the windows and the command line by whether any argument was given. Both paths
 * set the same application name, and the result of the chosen one becomes the exit code.
 */
#include "shell/command_line.h"
#include "shell/ui/build_images_action.h"
#include "shell/ui/run_configurator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

namespace {

int runWindows(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SW48260"));
    return runConfigurator(app);
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1) {
        // No display needed here, so no GUI application object.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("SW48260"));
        QTextStream out(stdout);
        QTextStream err(stderr);
        // mid(1) drops the program name, leaving just the arguments themselves.
        return runCommandLine(QCoreApplication::arguments().mid(1), out, err, buildImagesAction());
    }
    return runWindows(argc, argv);
}
