#include "updater/ui/run_updater.h"

#include "common/message_service.h"
#include "common/split_command_line.h"
#include "common/stop_signals.h"
#include "updater/cmdline/run_files.h"
#include "updater/log/update_log.h"
#include "updater/sequence/console_terminal.h"
#include "updater/sequence/unattended_run.h"
#include "updater/sequence/update_request_check.h"
#include "updater/ui/tf_update.h"

#include <QApplication>
#include <QTextStream>

namespace ser48260 {

namespace {

// The log asked for on the command line, begun with what was asked and by whom; empty when none.
struct RunLog {
    // The account is built on this log, so the log is declared first and destroyed last.
    std::unique_ptr<UpdateLog> log;
    std::shared_ptr<UpdateAccount> account;

    explicit RunLog(const UpdaterSetup &setup) {
        const LeadingOptions &options = setup.update.options;
        // A log that would land on a file of the run is never opened: that file stays as it was.
        if (options.logPath.isEmpty() || !runFilesProblem(setup.update).isEmpty())
            return;
        log = std::make_unique<UpdateLog>();
        log->setFramesWanted(options.logFrames);
        log->open(options.logPath); // warns by itself; the update goes on either way
        account = std::make_shared<UpdateAccount>(*log);
        account->write(QStringLiteral("Command line: %1").arg(joinCommandLine(setup.arguments)));
        account->write(QStringLiteral("Program: %1 %2").arg(setup.programName, setup.programVersion));
        account->flush();
    }
    int end(int code) {
        if (account) {
            account->writeSummary();
            account->write(QStringLiteral("Exit code %1").arg(code));
            account->flush();
        }
        return code;
    }
    void problem(const QString &text) {
        if (account)
            account->write(QStringLiteral("Problem: ") + text);
    }
};

} // namespace

int Run_Updater(int &argc, char **argv, const UpdaterSetup &setup) {
    if (setup.update.Unattended) {
        StopSignals::block(); // before any thread, so that none takes a stop signal itself
        QCoreApplication app(argc, argv);
        RunLog runLog(setup);
        const QString problem = requestProblem(setup.update);
        if (!problem.isEmpty()) {
            QTextStream(stderr) << problem << '\n';
            runLog.problem(problem);
            return runLog.end(exit_code::nothingAsked);
        }
        AutoSequence sequence(setup.update);
        sequence.account = runLog.account;
        QTextStream out(stdout);
        QTextStream err(stderr);
        StopSignals stop;
        const ResultProgram program{setup.programName, setup.programVersion};
        return runLog.end(runUnattended(sequence, out, err, standardErrorIsTerminal(), &stop,
                                        setup.update.options.json ? &program : nullptr, &setup.update));
    }

    QApplication app(argc, argv);
    RunLog runLog(setup);
    const QString problem = requestProblem(setup.update);
    if (!problem.isEmpty()) {
        runLog.problem(problem);
        MessageBoxService().error(nullptr, problem);
        return runLog.end(exit_code::nothingAsked);
    }
    TFUpdate FUpdate(setup.update, AutoSettings{}, UpdateWindowServices::system());
    if (!setup.windowTitle.isEmpty())
        FUpdate.setWindowTitle(setup.windowTitle);
    FUpdate.setAccount(runLog.account);
    FUpdate.show();
    app.exec();
    return runLog.end(FUpdate.exitCode());
}

} // namespace ser48260
