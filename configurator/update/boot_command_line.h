#pragma once

#include <QString>
#include <QStringList>

// The four operations the update windows offer.
struct BootOptions {
    bool Firmware = true;
    bool readFirm = true;
    bool Conf = true;
    bool readConf = true;
};

namespace boot_command_line {

// The firmware images the two updates send, by file name.
QString serialFirmwareName();
QString ethernetFirmwareName();

// Arguments of the serial updater: port device path, the four tokens, the firmware image (in the
// folder Master_Dir) and the configuration's bin folder ending with its separator.
QStringList Serial(const QString &portPath, const BootOptions &options, const QString &Master_Dir,
                   const QString &Project_Dir);

// Arguments of the Ethernet updater: the address as typed, port 2007, the four tokens, the
// Ethernet firmware image and the device parameter image.
QStringList Tcp(const QString &address, const BootOptions &options, const QString &Master_Dir,
                const QString &Project_Dir);

// The one command line that carries `arguments` to an updater on Windows, where a program gets a
// single line and splits it itself: blanks and control characters separate, a double quote opens
// and closes a run, a backslash is an ordinary character. That rule has no way to carry a double
// quote or an empty argument, so those are refused with `error` naming the argument.
QString windowsCommandLine(const QStringList &arguments, QString *error);

// Path of an update program beside the configurator (`name` without extension).
QString programPath(const QString &Exe_Dir, const QString &name);

} // namespace boot_command_line
