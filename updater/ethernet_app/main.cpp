/*
 * Answers help and version requests, then reads the command line once and hands the same request
 * to one of two runs. A fleet runs on the console with a QCoreApplication and two text streams; a
 * single device goes to Run_Updater, together with the program's name, version and window title.
 */
#include "common/stop_signals.h"
#include "updater/cmdline/program_info.h"
#include "updater/cmdline/raw_arguments.h"
#include "updater/cmdline/update_request.h"
#include "updater/fleet/fleet_program.h"
#include "updater/ui/run_updater.h"

#include <QCoreApplication>

using namespace ser48260;

int main(int argc, char **argv) {
    const QStringList raw = rawArguments(argc, argv);
    {
        // Before any application object: --help and --version need no display.
        QTextStream out(stdout);
        QTextStream err(stderr);
        const ProgramInfo info{QStringLiteral("TCP_48260_Update"), QStringLiteral(SW_PROJECT_VERSION),
                               tcpUpdateHelpText()};
        // A negative result means the line asked for no such information and the program goes on;
        // zero or more is the exit code to end with.
        const int answered = answerInfoRequest(raw, info, out, err);
        if (answered >= 0)
            return answered;
    }
    const UpdateRequest request = readUpdateRequest(raw, OptionSet::Ethernet);
    if (request.entry == UpdateEntry::Fleet) {
        StopSignals::block(); // before any link thread exists
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return tcp48260::runFleet(request, raw, QStringLiteral(SW_PROJECT_VERSION), out, err);
    }
    UpdaterSetup setup;
    setup.arguments = raw;
    setup.programName = QStringLiteral("TCP_48260_Update");
    setup.programVersion = QStringLiteral(SW_PROJECT_VERSION);
    setup.update = request;
    setup.windowTitle = QStringLiteral("SW48260 Ethernet Update");
    return Run_Updater(argc, argv, setup);
}
