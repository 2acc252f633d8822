/*
 * Hands over the argument list itself and ignores the line composed for Windows.
 */
#include "update/process_arguments.h"

#include <QProcess>

namespace process_arguments {

bool windowsRule(bool asked) {
    return asked;
}

void set(QProcess &process, const QStringList &arguments, const QString &) {
    process.setArguments(arguments);
}

} // namespace process_arguments
