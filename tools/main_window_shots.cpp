// Saves pictures of the main window and both pages of Software Options as a user sees them:
// main_window_shots OUTPUT_DIR (run under xvfb-run). Like SW48260 it takes the folder it lies in as
// its home, so copy it into a prepared folder first.
#include "core/app_state.h"
#include "core/base_folders.h"
#include "common/testing/window_pictures.h"
#include "shell/app_startup.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"
#include "shell/ui/tf_soft_options.h"
#include "shell/web_host.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {

bool takePictures(const Configurator &c, const QDir &dir) {
    bool ok = saveWindowPicture(*c.mainWindow(), dir.filePath(QStringLiteral("main_window.png")));
    TFSoftOptions *options = c.windows().FSoftOptions;
    options->show();
    ok = saveWindowPicture(*options, dir.filePath(QStringLiteral("software_options.png"))) && ok;
    auto *pages = options->findChild<QTabWidget *>(QStringLiteral("PC_Options"));
    if (!pages) {
        std::fprintf(stderr, "no page control PC_Options\n");
        return false;
    }
    pages->setCurrentIndex(1);
    ok = saveWindowPicture(*options, dir.filePath(QStringLiteral("software_options_connection.png"))) && ok;
    options->hide();
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SW48260"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: main_window_shots OUTPUT_DIR\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    AppState state;
    initAppState(state, locateBaseFolders());
    Configurator configurator(state, WebHost::fromEnvironment());
    configurator.mainWindow()->show();
    bool ok = false;
    // The same pause the program's first paint gets before anyone looks at it.
    QTimer::singleShot(300, &app, [&] {
        ok = takePictures(configurator, QDir(folder));
        configurator.mainWindow()->close();
    });
    app.exec();
    return ok ? 0 : 1;
}
