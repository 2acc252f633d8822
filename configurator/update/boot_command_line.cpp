/*
 * Turns the chosen options and paths into an updater's argument list, and such a list into one
 * Windows command line. Serial and Tcp each fill a BootCommandLine, copy the four switches in
 * through withOptions and leave the order of the arguments to toArguments. The lists carry
 * arbitrary text; only windowsCommandLine has to refuse some of it, so it checks every argument
 * before joining.
 */
#include "update/boot_command_line.h"

#include "common/boot_command_line.h"
#include "common/device_profile.h"
#include "common/split_command_line.h"

#include <QDir>

namespace boot_command_line {

namespace {

// Firmware and Conf are the write switches, readFirm and readConf the read ones. All are bool, so
// a crossed pair would still compile.
BootCommandLine withOptions(BootCommandLine line, const BootOptions &o) {
    line.writeFirmware = o.Firmware;
    line.readFirmware = o.readFirm;
    line.writeProject = o.Conf;
    line.readProject = o.readConf;
    return line;
}

} // namespace

QString serialFirmwareName() {
    return QString::fromLatin1(DeviceProfiles::forLink(DeviceProfiles::Link::Serial).firmwareFile);
}

QString ethernetFirmwareName() {
    return QString::fromLatin1(DeviceProfiles::forLink(DeviceProfiles::Link::Ethernet).firmwareFile);
}

QStringList Serial(const QString &portPath, const BootOptions &options, const QString &Master_Dir,
                   const QString &Project_Dir) {
    BootCommandLine line;
    line.device = portPath;
    line.firmware = QDir::toNativeSeparators(QDir(Master_Dir).filePath(serialFirmwareName()));
    // The trailing slash must stay: this argument names a folder, while Tcp names one image file
    // inside bin.
    line.project = QDir::toNativeSeparators(Project_Dir + QStringLiteral("/bin/"));
    return withOptions(line, options).toArguments();
}

QStringList Tcp(const QString &address, const BootOptions &options, const QString &Master_Dir,
                const QString &Project_Dir) {
    BootCommandLine line;
    line.link = BootCommandLine::Link::Tcp;
    line.device = address;
    const DeviceProfiles::Profile &device = DeviceProfiles::forLink(DeviceProfiles::Link::Ethernet);
    line.tcpPort = QString::number(device.bootPort);
    line.firmware = QDir::toNativeSeparators(QDir(Master_Dir).filePath(ethernetFirmwareName()));
    line.project =
        QDir::toNativeSeparators(Project_Dir + QStringLiteral("/bin/") + DeviceProfiles::imageFileName(device.image));
    return withOptions(line, options).toArguments();
}

// On success `error` is left untouched, so a caller that tests it must pass in an empty string. It
// may be null.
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
    return joinCommandLine(arguments);
}

} // namespace boot_command_line
