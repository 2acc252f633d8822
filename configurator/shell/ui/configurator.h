#pragma once

#include "look/window_services.h"
#include "shell/ui/configurator_windows.h"
#include "shell/web_host.h"
#include "update/pinger.h"
#include "update/port_lister.h"
#include "update/program_launcher.h"

#include <memory>

struct AppState;

// What the update windows reach beyond the program: the serial ports, the device check and the
// updaters. The program takes the system's; tests bring a simulated port and launcher settings.
struct UpdateServices {
    std::unique_ptr<PortLister> ports;
    std::unique_ptr<Pinger> pinger;
    std::unique_ptr<ProgramLauncher> launcher;

    static UpdateServices system();
};

// The configurator's windows, created in their fixed order over a started application state and
// kept for the whole run. The main window owns the others. Every window that shows a message or
// opens a link gets `windows`; without them the windows use the real boxes and browser.
class Configurator {
public:
    Configurator(AppState &state, const WebHost &host, UpdateServices services = UpdateServices::system());
    Configurator(AppState &state, const WebHost &host, WindowServices windows,
                 UpdateServices services = UpdateServices::system());
    ~Configurator();
    Configurator(const Configurator &) = delete;
    Configurator &operator=(const Configurator &) = delete;

    const ConfiguratorWindows &windows() const { return m_windows; }
    TFFabrikoreFirmWare *mainWindow() const { return m_windows.FFabrikoreFirmWare; }

private:
    void createWindows(AppState &state, const WebHost &host, WindowServices windows);

    ConfiguratorWindows m_windows;
    // Declared before the main window: the windows it owns use them until it is gone.
    std::unique_ptr<SystemWindowServices> m_systemWindows; // only when none were handed in
    UpdateServices m_services;
    std::unique_ptr<TFFabrikoreFirmWare> m_main;
};
