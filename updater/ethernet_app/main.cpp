#include "updater/cmdline/raw_arguments.h"
#include "updater/cmdline/tcp_update_args.h"
#include "updater/ethernet_app/tcp_link.h"
#include "updater/ui/run_updater.h"

using namespace ser48260;
using namespace tcp48260;

int main(int argc, char **argv) {
    const Tcp_Update_Args args = Parse_Tcp_Update_Args(Raw_Arguments(argc, argv));
    UpdaterSetup setup;
    setup.update = args.Update;
    setup.unattendedProblem = args.Problem();
    setup.windowProblem = setup.unattendedProblem;
    setup.makeLink = Tcp_Link_Factory(args);
    setup.windowTitle = QStringLiteral("SW48260 Ethernet Update");
    return Run_Updater(argc, argv, setup);
}
