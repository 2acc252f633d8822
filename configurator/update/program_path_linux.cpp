/*
 * Joins folder and name with a slash, adding no extension.
 */
#include "update/boot_command_line.h"

namespace boot_command_line {

QString programPath(const QString &Exe_Dir, const QString &name) {
    return Exe_Dir + u'/' + name;
}

} // namespace boot_command_line
