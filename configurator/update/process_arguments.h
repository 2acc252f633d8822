#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// How a started program gets its arguments on this system.
namespace process_arguments {

// Whether the arguments must be held to the Windows command-line rule: always on Windows, where a
// program gets one line and splits it itself; elsewhere only when asked (tests).
bool windowsRule(bool asked);

// Hands the arguments over: on Windows as the one line composed by the rule, elsewhere as the list.
void set(QProcess &process, const QStringList &arguments, const QString &windowsLine);

} // namespace process_arguments
