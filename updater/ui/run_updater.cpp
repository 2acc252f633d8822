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
            return exit_code::Nothing_Asked;
        }
        Auto_Sequence sequence(setup.update);
        if (setup.makeLink)
            sequence.Make_Link = setup.makeLink;
        QTextStream out(stdout);
        QTextStream err(stderr);
        return Run_Unattended(sequence, out, err);
    }

    QApplication app(argc, argv);
    if (!setup.windowProblem.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), setup.windowProblem);
        return exit_code::Nothing_Asked;
    }
    TFUpdate FUpdate(setup.update, Auto_Settings{}, UpdateWindowServices::system());
    if (setup.makeLink)
        FUpdate.Make_Link = setup.makeLink;
    if (!setup.windowTitle.isEmpty())
        FUpdate.setWindowTitle(setup.windowTitle);
    FUpdate.show();
    app.exec();
    return FUpdate.Exit_Code();
}

} // namespace ser48260
