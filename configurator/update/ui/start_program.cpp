#include "update/ui/start_program.h"

#include "common/message_service.h"
#include "update/program_launcher.h"

#include <QDir>

void startProgramWithBox(ProgramLauncher &launcher, MessageService &messages, QWidget *parent,
                         const QString &NomeSW, const QStringList &Arguments, int tipo) {
    const ProgramLauncher::Result r = launcher.Start_Program(NomeSW, Arguments, tipo);
    if (r.outcome == ProgramLauncher::Outcome::NotStarted) {
        messages.error(parent, QStringLiteral("Error!!! The program %1 could not be started: %2")
                                   .arg(QDir::toNativeSeparators(NomeSW), r.error));
    }
}
