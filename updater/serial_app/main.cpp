/*
 * Answers requests for program information first, and otherwise parses the arguments and hands
 * them to the updater. Beforehand it prepares one message for an unattended run that cannot start
 * and one for the window.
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
        // A negative result means that no information was asked for and the start goes on. Other
        // values are the exit code.
        const int answered = answerInfoRequest(args, info, out, err);
        if (answered >= 0)
            return answered;
    }
    const QString noUpdate = QStringLiteral("Error!!! No update must do into device.");
    UpdaterSetup setup;
    setup.arguments = args;
    setup.programName = QStringLiteral("Ser_48260_Update");
    setup.programVersion = QStringLiteral(SW_PROJECT_VERSION);
    setup.update = parseUpdateArgs(setup.arguments);
    // Unattended, only the automatic mode can run; the window also offers the manual buttons.
    if (setup.update.mode() == UpdateArgs::Mode::ReadConfig) {
        if (setup.update.Arg_Count != 1)
            setup.unattendedProblem = serialUsage();
    } else if (setup.update.mode() != UpdateArgs::Mode::Automatic) {
        setup.unattendedProblem = noUpdate;
    }
    if (setup.update.mode() == UpdateArgs::Mode::Nothing)
        setup.windowProblem = noUpdate;
    // This check comes last because a faulty option replaces whatever message the mode has set,
    // for the window as well as for the unattended run.
    if (!setup.update.options.problem.isEmpty()) {
        setup.unattendedProblem = setup.update.options.problem + QLatin1Char('\n') + serialUsage();
        setup.windowProblem = setup.unattendedProblem;
    }
    return Run_Updater(argc, argv, setup);
}
