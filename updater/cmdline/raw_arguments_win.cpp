#include "updater/cmdline/raw_arguments.h"
#include "updater/cmdline/split_command_line.h"

#include <windows.h>

namespace ser48260 {

QStringList Raw_Arguments(int, char **) {
    const QStringList all = Split_Command_Line(QString::fromWCharArray(GetCommandLineW()));
    return all.mid(1);
}

} // namespace ser48260
