#include "shell/ui/configurator.h"

#include "core/app_state.h"
#include "editors/ui/tf_par_gen.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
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
    return {std::make_unique<System_Port_Lister>(), std::make_unique<Icmp_Pinger>(),
            std::make_unique<Program_Launcher>()};
}

Configurator::Configurator(AppState &state, const WebHost &host, UpdateServices services)
    : m_services(std::move(services)), m_main(std::make_unique<TFFabrikoreFirmWare>(state, host)) {
    TFFabrikoreFirmWare *main = m_main.get();
    ConfiguratorWindows &w = m_windows;
    w.FFabrikoreFirmWare = main;
    w.FNew_Project = new TFNew_Project(state, main);
    w.FOpenConf = new TFOpenConf(state, main);
    w.FAbout = new TFAbout(host, main);
    w.FParGen = new TFParGen(state, main);
    w.FSoftOptions = new TFSoftOptions(state, main->versionQuery(), main);
    w.FSoftOptions->setChangeLanguage([main] { main->Change_Language(); });
    w.FPDOReceive = new TFPDOReceive(state, main);
    w.FPDOTransmit = new TFPDOTransmit(state, main);
    Program_Launcher *launcher = m_services.launcher.get();
    const Start_Program_Fn start = [main, launcher](const QString &program, const QStringList &arguments,
                                                    int tipo) {
        Start_Program_With_Box(*launcher, main, program, arguments, tipo);
    };
    w.FBootSer = new TFBootSer(state, *m_services.ports, start, main);
    w.FBootTCP = new TFBootTCP(state, *m_services.pinger, start, main);
    main->setWindows(w);
}

Configurator::~Configurator() = default;
