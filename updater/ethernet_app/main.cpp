#include "updater/cmdline/raw_arguments.h"
#include "updater/cmdline/tcp_update_args.h"
#include "updater/ethernet_app/tcp_link.h"
#include "updater/ui/run_updater.h"

using namespace ser48260;
using namespace tcp48260;

int main(int argc, char **argv) {
    UpdaterSetup setup;
    setup.arguments = rawArguments(argc, argv);
    setup.programName = QStringLiteral("TCP_48260_Update");
    setup.programVersion = QStringLiteral(SW_PROJECT_VERSION);
    const TcpUpdateArgs args = parseTcpUpdateArgs(setup.arguments);
    setup.update = args.Update;
    setup.unattendedProblem = args.problemText();
    setup.windowProblem = setup.unattendedProblem;
    setup.makeLink = tcpLinkFactory(args);
    setup.windowTitle = QStringLiteral("SW48260 Ethernet Update");
    return Run_Updater(argc, argv, setup);
}
