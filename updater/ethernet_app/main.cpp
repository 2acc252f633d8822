/*
 * Starts the Ethernet updater and picks one of three ways through it: answer a question about the
 * program, update a list of devices, or update the single device on the line. The first needs no
 * application object; the fleet run makes a QCoreApplication here, while the single update leaves
 * that to Run_Updater. The exit code is whatever the chosen way returns.
 */
#include "common/numeric_ipv4.h"
#include "common/stop_signals.h"
#include "updater/cmdline/leading_options.h"
#include "updater/cmdline/program_info.h"
#include "updater/cmdline/raw_arguments.h"
#include "updater/cmdline/tcp_update_args.h"
#include "updater/fleet/fleet_program.h"
#include "updater/sequence/tcp_link_factory.h"
#include "updater/ui/run_updater.h"

#include <QCoreApplication>

using namespace ser48260;
using namespace tcp48260;

int main(int argc, char **argv) {
    const QStringList raw = rawArguments(argc, argv);
    {
        // Before any application object: --help and --version need no display.
        QTextStream out(stdout);
        QTextStream err(stderr);
        const ProgramInfo info{QStringLiteral("TCP_48260_Update"), QStringLiteral(SW_PROJECT_VERSION),
                               tcpUpdateHelpText()};
        // A negative answer means nothing was asked and the run goes on; zero or more is the exit
        // code.
        const int answered = answerInfoRequest(raw, info, out, err);
        if (answered >= 0)
            return answered;
    }
    QStringList positional = raw;
    // The options are removed from this copy, so raw stays whole for the second parse below.
    const LeadingOptions options = takeLeadingOptions(positional, OptionSet::Ethernet);
    // Any one of the three options is enough: --parallel without a list also goes to runFleet,
    // which is given the options' problem too.
    if (!options.fleetFile.isEmpty() || options.parallel > 0 || !options.reportFile.isEmpty()) {
        StopSignals::block(); // before any link thread exists
        QCoreApplication app(argc, argv);
        FleetCommand fleet;
        fleet.listFile = options.fleetFile;
        fleet.parallel = options.parallel;
        fleet.reportFile = options.reportFile;
        fleet.positional = positional;
        fleet.optionsProblem = options.problem;
        fleet.logFolder = options.logPath;
        fleet.logFrames = options.logFrames;
        fleet.backupFolder = options.backupFolder;
        fleet.arguments = raw;
        fleet.programVersion = QStringLiteral(SW_PROJECT_VERSION);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runFleet(fleet, out, err);
    }
    UpdaterSetup setup;
    setup.arguments = raw;
    setup.programName = QStringLiteral("TCP_48260_Update");
    setup.programVersion = QStringLiteral(SW_PROJECT_VERSION);
    const TcpUpdateArgs args = parseTcpUpdateArgs(setup.arguments);
    setup.update = args.Update;
    // A refused line does not end the program here: its problem goes along in setup, the same text
    // for a run with or without a window.
    setup.unattendedProblem = args.problemText();
    setup.windowProblem = setup.unattendedProblem;
    setup.makeLink = tcpLinkFactory(numericIPv4Text(args.addressValue), args.Port);
    setup.windowTitle = QStringLiteral("SW48260 Ethernet Update");
    return Run_Updater(argc, argv, setup);
}
