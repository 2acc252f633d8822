/*
 * Ignores argc and argv, splits the process's own command line and drops the program name.
 */
#include "updater/cmdline/raw_arguments.h"
#include "common/split_command_line.h"

#include <windows.h>

namespace ser48260 {

QStringList rawArguments(int, char **) {
    const QStringList all = splitCommandLine(QString::fromWCharArray(GetCommandLineW()));
    return all.mid(1);
}

} // namespace ser48260
