#pragma once

#include "configurator_windows.h"
#include "web_host.h"

#include <memory>

struct AppState;

// The configurator's windows, created in their fixed order over a started application state and
// kept for the whole run. The main window owns the others.
class Configurator {
public:
    Configurator(AppState &state, const WebHost &host);
    ~Configurator();
    Configurator(const Configurator &) = delete;
    Configurator &operator=(const Configurator &) = delete;

    const ConfiguratorWindows &windows() const { return m_windows; }
    TFFabrikoreFirmWare *mainWindow() const { return m_windows.FFabrikoreFirmWare; }

private:
    ConfiguratorWindows m_windows;
    std::unique_ptr<TFFabrikoreFirmWare> m_main;
};
