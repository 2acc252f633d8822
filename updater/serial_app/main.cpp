#include "updater/cmdline/raw_arguments.h"
#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/unattended_run.h"
#include "updater/ui/tf_update.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

using namespace ser48260;

namespace {

const char *const No_Update_Text = "Error!!! No update must do into device.";

} // namespace

int main(int argc, char **argv) {
    const Update_Args args = Parse_Update_Args(Raw_Arguments(argc, argv));

    if (args.Unattended) {
        QCoreApplication app(argc, argv);
        if (args.mode() != Update_Args::Mode::Automatic) {
            QTextStream(stderr) << No_Update_Text << '\n';
            return exit_code::Nothing_Asked;
        }
        Auto_Sequence sequence(args);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return Run_Unattended(sequence, out, err);
    }

    QApplication app(argc, argv);
    if (args.mode() == Update_Args::Mode::Nothing) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), QLatin1String(No_Update_Text));
        return exit_code::Nothing_Asked;
    }
    TFUpdate FUpdate(args);
    FUpdate.show();
    app.exec();
    return FUpdate.Exit_Code();
}
