#include "configurator.h"

#include "app_state.h"
#include "tf_about.h"
#include "tf_fabrikore_firm_ware.h"
#include "tf_new_project.h"
#include "tf_open_conf.h"
#include "tf_par_gen.h"
#include "tf_pdo_receive.h"
#include "tf_pdo_transmit.h"
#include "tf_soft_options.h"

Configurator::Configurator(AppState &state, const WebHost &host)
    : m_main(std::make_unique<TFFabrikoreFirmWare>(state, host)) {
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
    // FBootSer, FBootTCP: not created yet; the update road opens them once it is wired.
    main->setWindows(w);
}

Configurator::~Configurator() = default;
