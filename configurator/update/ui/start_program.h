#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class MessageService;
class ProgramLauncher;
class QWidget;

// How an update window starts its program: the main window's Start_Program in the program, a
// recorder in tests.
using StartProgramFn = std::function<void(const QString &NomeSW, const QStringList &Arguments, int tipo)>;

// Starts through `launcher` and, since no shell reports it here, tells the user in our own box
// when the program cannot be started: notStartedText with the program as %1 and the reason as %2.
void startProgramWithBox(ProgramLauncher &launcher, MessageService &messages, QWidget *parent,
                         const QString &notStartedText, const QString &NomeSW, const QStringList &Arguments,
                         int tipo);
