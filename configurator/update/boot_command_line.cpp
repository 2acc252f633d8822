#include "boot_command_line.h"

#include <QDir>

namespace boot_command_line {

namespace {

QString tokens(const Boot_Options &o) {
    QString s;
    s += o.Firmware ? QStringLiteral("FW ") : QStringLiteral("NO ");
    s += o.Read_Firm ? QStringLiteral("FR ") : QStringLiteral("NO ");
    s += o.Conf ? QStringLiteral("PW ") : QStringLiteral("NO ");
    s += o.Read_Conf ? QStringLiteral("PR ") : QStringLiteral("NO ");
    return s;
}

QString quoted(const QString &path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

} // namespace

QString Serial(const QString &portPath, const Boot_Options &options, const QString &Master_Dir,
               const QString &Project_Dir) {
    return portPath + u' ' + tokens(options) + quoted(Master_Dir + QStringLiteral("/sim48260.sim")) + u' ' +
           quoted(Project_Dir + QStringLiteral("/bin/"));
}

QString Tcp(const QString &address, const Boot_Options &options, const QString &Master_Dir,
            const QString &Project_Dir) {
    return address + QStringLiteral(" 2007 ") + tokens(options) +
           quoted(Master_Dir + QStringLiteral("/sim48260K.sim")) + u' ' +
           quoted(Project_Dir + QStringLiteral("/bin/bank2.bin"));
}

QString Program_Path(const QString &Exe_Dir, const QString &name) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(Exe_Dir + u'/' + name + QStringLiteral(".exe"));
#else
    return Exe_Dir + u'/' + name;
#endif
}

} // namespace boot_command_line
