#include "updater/cmdline/raw_arguments.h"
#include "updater/cmdline/tcp_update_args.h"
#include "updater/ethernet_app/tcp_link.h"
#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/unattended_run.h"
#include "updater/ui/tf_update.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

using namespace ser48260;
using namespace tcp48260;

int main(int argc, char **argv) {
    const Tcp_Update_Args args = Parse_Tcp_Update_Args(Raw_Arguments(argc, argv));
    const QString problem = args.Problem();

    if (args.Update.Unattended) {
        QCoreApplication app(argc, argv);
        if (!problem.isEmpty()) {
            QTextStream(stderr) << problem << '\n';
            return exit_code::Nothing_Asked;
        }
        Auto_Sequence sequence(args.Update);
        sequence.Make_Link = Tcp_Link_Factory(args);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return Run_Unattended(sequence, out, err);
    }

    QApplication app(argc, argv);
    if (!problem.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), problem);
        return exit_code::Nothing_Asked;
    }
    TFUpdate FUpdate(args.Update);
    FUpdate.Make_Link = Tcp_Link_Factory(args);
    FUpdate.setWindowTitle(QStringLiteral("SW48260 Ethernet Update"));
    FUpdate.show();
    app.exec();
    return FUpdate.Exit_Code();
}
