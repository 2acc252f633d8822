#include "shell/ui/run_configurator.h"

#include "core/app_state.h"
#include "core/base_folders.h"
#include "shell/app_startup.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"
#include "shell/ui/tf_soft_options.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

namespace {

// With SW48260_SCREENSHOTS set to a folder, the windows are photographed there and the program
// ends: the README's pictures are taken this way.
void takeScreenshots(const Configurator &c, const QString &folder) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    TFFabrikoreFirmWare *main = c.mainWindow();
    main->grab().save(dir.filePath(QStringLiteral("main_window.png")));
    TFSoftOptions *options = c.windows().FSoftOptions;
    options->show();
    QApplication::processEvents();
    options->grab().save(dir.filePath(QStringLiteral("software_options.png")));
    auto *pages = options->findChild<QTabWidget *>(QStringLiteral("PC_Options"));
    pages->setCurrentIndex(1);
    QApplication::processEvents();
    options->grab().save(dir.filePath(QStringLiteral("software_options_connection.png")));
    options->hide();
}

} // namespace

int runConfigurator(QApplication &app) {
    AppState state;
    initAppState(state, locateBaseFolders());
    Configurator configurator(state, WebHost::fromEnvironment());
    configurator.mainWindow()->show();
    const QString shots = qEnvironmentVariable("SW48260_SCREENSHOTS");
    if (!shots.isEmpty()) {
        QTimer::singleShot(300, &app, [&] {
            takeScreenshots(configurator, shots);
            configurator.mainWindow()->close();
        });
    }
    return app.exec();
}
