/*
 * Always demands the Windows rule and passes on the composed line, not the list.
 */
#include "update/process_arguments.h"

#include <QProcess>

namespace process_arguments {

bool windowsRule(bool) {
    return true;
}

void set(QProcess &process, const QStringList &, const QString &windowsLine) {
    process.setNativeArguments(windowsLine);
}

} // namespace process_arguments
