#pragma once

#include <QString>

// The four operations the update windows offer.
struct Boot_Options {
    bool Firmware = true;
    bool Read_Firm = true;
    bool Conf = true;
    bool Read_Conf = true;
};

namespace boot_command_line {

// Command line of the serial updater: port device path, the four tokens, the firmware image and
// the configuration's bin folder ending with its separator, both quoted.
QString Serial(const QString &portPath, const Boot_Options &options, const QString &Master_Dir,
               const QString &Project_Dir);

// Command line of the Ethernet updater: the address as typed, port 2007, the four tokens, the
// Ethernet firmware image and the device parameter image, both quoted.
QString Tcp(const QString &address, const Boot_Options &options, const QString &Master_Dir,
            const QString &Project_Dir);

// Path of an update program beside the configurator (`name` without extension).
QString Program_Path(const QString &Exe_Dir, const QString &name);

} // namespace boot_command_line
