#include "update/ui/start_program.h"

#include "look/message_service.h"
#include "update/program_launcher.h"

#include <QDir>

void Start_Program_With_Box(Program_Launcher &launcher, MessageService &messages, QWidget *parent,
                            const QString &NomeSW, const QStringList &Arguments, int tipo) {
    const Program_Launcher::Result r = launcher.Start_Program(NomeSW, Arguments, tipo);
    if (r.outcome == Program_Launcher::Outcome::Not_Started) {
        messages.error(parent, QStringLiteral("Error!!! The program %1 could not be started: %2")
                                   .arg(QDir::toNativeSeparators(NomeSW), r.error));
    }
}
