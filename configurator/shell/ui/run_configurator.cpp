/*
 * Fills the state before building the windows on it; both are locals here, so they last until the
 * event loop returns.
 */
#include "shell/ui/run_configurator.h"

#include "core/app_state.h"
#include "core/base_folders.h"
#include "shell/app_startup.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"

#include <QApplication>

int runConfigurator(QApplication &app) {
    AppState state;
    initAppState(state, locateBaseFolders());
    Configurator configurator(state, WebHost::fromEnvironment());
    configurator.mainWindow()->show();
    return app.exec();
}
