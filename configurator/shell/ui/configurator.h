#pragma once

#include "configurator_windows.h"
#include "web_host.h"

#include <memory>

struct AppState;
class Icmp_Pinger;
class Program_Launcher;
class System_Port_Lister;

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
    // Declared before the main window: the update windows it owns use them until it is gone.
    std::unique_ptr<System_Port_Lister> m_ports;
    std::unique_ptr<Icmp_Pinger> m_pinger;
    std::unique_ptr<Program_Launcher> m_launcher;
    std::unique_ptr<TFFabrikoreFirmWare> m_main;
};
