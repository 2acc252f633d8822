#include "update/boot_command_line.h"

#include "updater/cmdline/split_command_line.h"

#include <QDir>

namespace boot_command_line {

namespace {

QStringList tokens(const BootOptions &o) {
    return {o.Firmware ? QStringLiteral("FW") : QStringLiteral("NO"),
            o.readFirm ? QStringLiteral("FR") : QStringLiteral("NO"),
            o.Conf ? QStringLiteral("PW") : QStringLiteral("NO"),
            o.readConf ? QStringLiteral("PR") : QStringLiteral("NO")};
}

} // namespace

QStringList Serial(const QString &portPath, const BootOptions &options, const QString &Master_Dir,
                   const QString &Project_Dir) {
    return QStringList{portPath} + tokens(options) +
           QStringList{QDir::toNativeSeparators(Master_Dir + QStringLiteral("/sim48260.sim")),
                       QDir::toNativeSeparators(Project_Dir + QStringLiteral("/bin/"))};
}

QStringList Tcp(const QString &address, const BootOptions &options, const QString &Master_Dir,
                const QString &Project_Dir) {
    return QStringList{address, QStringLiteral("2007")} + tokens(options) +
           QStringList{QDir::toNativeSeparators(Master_Dir + QStringLiteral("/sim48260K.sim")),
                       QDir::toNativeSeparators(Project_Dir + QStringLiteral("/bin/bank2.bin"))};
}

QString windowsCommandLine(const QStringList &arguments, QString *error) {
    for (const QString &a : arguments) {
        if (a.contains(u'"') || a.isEmpty()) {
            if (error)
                *error = a.isEmpty()
                             ? QStringLiteral("an empty argument cannot be passed on the command line")
                             : QStringLiteral("%1 holds a double quote, which the update program's "
                                              "command line cannot carry")
                                   .arg(a);
            return {};
        }
    }
    // The updaters' own joiner quotes exactly what their splitter would otherwise cut.
    return ser48260::joinCommandLine(arguments);
}

QString programPath(const QString &Exe_Dir, const QString &name) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(Exe_Dir + u'/' + name + QStringLiteral(".exe"));
#else
    return Exe_Dir + u'/' + name;
#endif
}

} // namespace boot_command_line
