/*
 * Starts the serial updater: one raw argument list feeds both the information request, which may
 * end the program, and the setup handed to Run_Updater, whose result becomes the exit code.
 */
#include "updater/cmdline/program_info.h"
#include "updater/cmdline/raw_arguments.h"
#include "updater/ui/run_updater.h"

using namespace ser48260;

int main(int argc, char **argv) {
    const QStringList args = rawArguments(argc, argv);
    {
        // Before any application object: --help and --version need no display.
        QTextStream out(stdout);
        QTextStream err(stderr);
        const ProgramInfo info{QStringLiteral("Ser_48260_Update"), QStringLiteral(SW_PROJECT_VERSION),
                               serUpdateHelpText()};
        const int answered = answerInfoRequest(args, info, out, err);
        // A negative value means no information was asked for, so the update goes on.
        if (answered >= 0)
            return answered;
    }
    UpdaterSetup setup;
    setup.arguments = args;
    setup.programName = QStringLiteral("Ser_48260_Update");
    setup.programVersion = QStringLiteral(SW_PROJECT_VERSION);
    setup.update = readUpdateRequest(args, OptionSet::Serial);
    return Run_Updater(argc, argv, setup);
}
