/*
 * Turns a fleet's list into devices, or into a text of everything wrong with it. readDeviceList
 * guards the file's kind and length and passes its text on to parseDeviceList, which reads it line
 * by line and also looks up each configuration on disk. The result is all or nothing: faults are
 * gathered to the end so that one run shows them all, and a single one empties the device list.
 */
#include "updater/fleet/device_list.h"

#include "common/device_profile.h"
#include "updater/link/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace tcp48260 {

namespace {

// A list is a few lines a device; anything far longer is not one.
constexpr qint64 longestList = 1 << 20;

} // namespace

DeviceList parseDeviceList(const QString &text, const QString &source, const QString &folder) {
    DeviceList list;
    QStringList faults;
    QHash<quint64, int> seen; // address and port -> line
    const QDir base(folder.isEmpty() ? QDir::currentPath() : folder);
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // A byte order mark is not white space: trimmed() would keep it, and a '#' behind it would
        // not be seen as a comment.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        FleetDevice device;
        device.line = i + 1;
        qsizetype blank = 0;
        while (blank < line.size() && !line[blank].isSpace())
            ++blank;
        const QString where = line.left(blank);
        device.config = line.mid(blank).trimmed();
        const qsizetype colon = where.indexOf(u':');
        const QString address = colon < 0 ? where : where.left(colon);
        const QString port = colon < 0 ? QString::number(DeviceProfiles::forLink(DeviceProfiles::Link::Ethernet).bootPort)
                                       : where.mid(colon + 1);
        QString why;
        if (!ser48260::readTcpEndpoint(address, port, device.endpoint, &why)) {
            faults << QStringLiteral("Error!!! %1\n(%2, line %3: %4)").arg(why, source).arg(device.line).arg(line);
            continue;
        }
        const quint64 key = (quint64(device.endpoint.address) << 16) | device.endpoint.tcpPort;
        if (const auto it = seen.constFind(key); it != seen.cend()) {
            // Two links to one boot loader would interleave their frames.
            faults << QStringLiteral("Error!!! %1, line %2: %3 is listed already on line %4")
                          .arg(source)
                          .arg(device.line)
                          .arg(device.name())
                          .arg(*it);
            continue;
        }
        seen.insert(key, device.line);
        if (!device.config.isEmpty()) {
            // An absolute path is kept as it is; a relative one starts from the base folder.
            device.configPath = QDir::cleanPath(base.absoluteFilePath(device.config));
            const QFileInfo config(device.configPath);
            device.configIsFolder = config.isDir();
            if (!config.exists())
                faults << QStringLiteral("Error!!! %1, line %2: the configuration %3 does not exist")
                              .arg(source)
                              .arg(device.line)
                              .arg(QDir::toNativeSeparators(device.configPath));
            else if (!config.isDir() && !config.isFile())
                faults << QStringLiteral("Error!!! %1, line %2: the configuration %3 is neither a folder nor an image file")
                              .arg(source)
                              .arg(device.line)
                              .arg(QDir::toNativeSeparators(device.configPath));
        }
        // A device with a faulty configuration is still added; the fault clears the whole list
        // below.
        list.devices.append(device);
    }
    if (faults.isEmpty() && list.devices.isEmpty())
        faults << QStringLiteral("Error!!! %1 lists no device").arg(source);
    if (!faults.isEmpty()) {
        list.problem = faults.join(u'\n');
        list.devices.clear();
    }
    return list;
}

DeviceList readDeviceList(const QString &path) {
    const QString shown = QDir::toNativeSeparators(path);
    QFile file;
    QString why;
    if (!ser48260::openRegularFile(file, path, QIODevice::ReadOnly, &why)) {
        DeviceList list;
        list.problem = QStringLiteral("Error!!! The device list %1 cannot be read: %2").arg(shown, why);
        return list;
    }
    // One byte beyond the limit is enough to tell a list of exactly 1048576 bytes from a longer
    // one without reading the rest.
    const QByteArray bytes = file.read(longestList + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > longestList) {
        DeviceList list;
        list.problem =
            QStringLiteral("Error!!! The device list %1 cannot be read: %2")
                .arg(shown, bytes.size() > longestList ? QStringLiteral("too long") : file.errorString());
        return list;
    }
    return parseDeviceList(QString::fromUtf8(bytes), shown, QFileInfo(path).absolutePath());
}

} // namespace tcp48260
