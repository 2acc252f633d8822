/*
 * Appends .exe to the name and turns the path's slashes into backslashes.
 */
#include "update/boot_command_line.h"

#include <QDir>

namespace boot_command_line {

QString programPath(const QString &Exe_Dir, const QString &name) {
    return QDir::toNativeSeparators(Exe_Dir + u'/' + name + QStringLiteral(".exe"));
}

} // namespace boot_command_line
