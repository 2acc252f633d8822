#include "updater/ui/run_updater.h"

#include "updater/sequence/unattended_run.h"
#include "updater/ui/tf_update.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

namespace ser48260 {

int Run_Updater(int &argc, char **argv, const UpdaterSetup &setup) {
    if (setup.update.Unattended) {
        QCoreApplication app(argc, argv);
        if (!setup.unattendedProblem.isEmpty()) {
            QTextStream(stderr) << setup.unattendedProblem << '\n';
            return exit_code::nothingAsked;
        }
        AutoSequence sequence(setup.update);
        if (setup.makeLink)
            sequence.makeLink = setup.makeLink;
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runUnattended(sequence, out, err);
    }

    QApplication app(argc, argv);
    if (!setup.windowProblem.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), setup.windowProblem);
        return exit_code::nothingAsked;
    }
    TFUpdate FUpdate(setup.update, AutoSettings{}, UpdateWindowServices::system());
    if (setup.makeLink)
        FUpdate.makeLink = setup.makeLink;
    if (!setup.windowTitle.isEmpty())
        FUpdate.setWindowTitle(setup.windowTitle);
    FUpdate.show();
    app.exec();
    return FUpdate.exitCode();
}

} // namespace ser48260
