/*
 * Builds all the configurator's windows and connects them with the services they share. Both
 * constructors end in createWindows, which makes the main window first, creates the others with it
 * as parent, and then hands it the complete set. The two update windows share one start function,
 * which runs a program through the launcher and shows a box if that fails.
 */
#include "shell/ui/configurator.h"

#include "core/app_state.h"
#include "editors/ui/tf_par_gen.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "lang/lang_ids.h"
#include "shell/ui/tf_about.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"
#include "shell/ui/tf_new_project.h"
#include "shell/ui/tf_open_conf.h"
#include "shell/ui/tf_soft_options.h"
#include "update/icmp_pinger.h"
#include "update/program_launcher.h"
#include "update/system_port_lister.h"
#include "update/ui/start_program.h"
#include "update/ui/tf_boot_ser.h"
#include "update/ui/tf_boot_tcp.h"

UpdateServices UpdateServices::system() {
    return {std::make_unique<SystemPortLister>(), std::make_unique<IcmpPinger>(),
            std::make_unique<ProgramLauncher>()};
}

Configurator::Configurator(AppState &state, const WebHost &host, UpdateServices services)
    : m_systemWindows(std::make_unique<SystemWindowServices>()), m_services(std::move(services)) {
    // Runs in the body, after the members exist, because the windows take references into them.
    createWindows(state, host, m_systemWindows->services());
}

Configurator::Configurator(AppState &state, const WebHost &host, WindowServices windows,
                           UpdateServices services)
    : m_services(std::move(services)) {
    // Here m_systemWindows stays null, so the services behind windows must outlive this object.
    createWindows(state, host, windows);
}

void Configurator::createWindows(AppState &state, const WebHost &host, WindowServices windows) {
    m_main = std::make_unique<TFFabrikoreFirmWare>(state, host, windows);
    TFFabrikoreFirmWare *main = m_main.get();
    ConfiguratorWindows &w = m_windows;
    w.FFabrikoreFirmWare = main;
    w.FNew_Project = new TFNew_Project(state, windows, main);
    w.FOpenConf = new TFOpenConf(state, windows, main);
    w.FAbout = new TFAbout(host, windows, main);
    w.FParGen = new TFParGen(state, windows, main);
    // The options window uses the main window's own version query instead of a second one, so main
    // must exist first.
    w.FSoftOptions = new TFSoftOptions(state, windows, main->versionQuery(), main);
    w.FSoftOptions->setChangeLanguage([main] { main->Change_Language(); });
    w.FPDOReceive = new TFPDOReceive(state, windows, main);
    w.FPDOTransmit = new TFPDOTransmit(state, windows, main);
    ProgramLauncher *launcher = m_services.launcher.get();
    MessageService *messages = &windows.messages;
    // The message is read at the moment it is shown, in the language then in use.
    const StartProgramFn start = [main, launcher, messages, &state](const QString &program,
                                                                    const QStringList &arguments, int tipo) {
        startProgramWithBox(*launcher, *messages, main, state.ownTexts.value(T::updateProgramNotStarted),
                            program, arguments, tipo);
    };
    // The port lister and pinger are dereferenced here, so neither may be null in the services
    // handed in. The launcher is needed once a program is started.
    w.FBootSer = new TFBootSer(state, windows, *m_services.ports, start, main);
    w.FBootTCP = new TFBootTCP(state, windows, *m_services.pinger, start, main);
    // Comes last because the main window must receive a set with every entry filled.
    main->setWindows(w);
}

// Defined here because the header only forward-declares the main window class, and deleting it
// through unique_ptr needs the full type.
Configurator::~Configurator() = default;
