/*
 * Starts the program and shows a box for NotStarted alone; exit codes and a program still running
 * go unreported.
 */
#include "update/ui/start_program.h"

#include "common/message_service.h"
#include "update/program_launcher.h"

#include <QDir>

void startProgramWithBox(ProgramLauncher &launcher, MessageService &messages, QWidget *parent,
                         const QString &notStartedText, const QString &NomeSW, const QStringList &Arguments,
                         int tipo) {
    const ProgramLauncher::Result r = launcher.Start_Program(NomeSW, Arguments, tipo);
    // One arg call fills both markers, so a "%2" inside the path stays as it is.
    if (r.outcome == ProgramLauncher::Outcome::NotStarted)
        messages.error(parent, notStartedText.arg(QDir::toNativeSeparators(NomeSW), r.error));
}
