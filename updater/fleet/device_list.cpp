#include "updater/fleet/device_list.h"

#include "common/device_profile.h"
#include "updater/link/regular_file.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace tcp48260 {

namespace {

// A list is a few lines a device; anything far longer is not one.
constexpr qint64 longestList = 1 << 20;

} // namespace

DeviceList parseDeviceList(const QString &text, const QString &source) {
    DeviceList list;
    QHash<quint64, int> seen; // address and port -> line
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        FleetDevice device;
        device.line = i + 1;
        const qsizetype colon = line.indexOf(u':');
        const QString address = colon < 0 ? line : line.left(colon);
        const QString port = colon < 0 ? QString::number(DeviceProfiles::forLink(DeviceProfiles::Link::Ethernet).bootPort)
                                       : line.mid(colon + 1);
        QString why;
        if (!ser48260::readTcpEndpoint(address, port, device.endpoint, &why)) {
            list.problem = QStringLiteral("Error!!! %1\n(%2, line %3: %4)").arg(why, source).arg(device.line).arg(line);
            list.devices.clear();
            return list;
        }
        const quint64 key = (quint64(device.endpoint.address) << 16) | device.endpoint.tcpPort;
        if (const auto it = seen.constFind(key); it != seen.cend()) {
            // Two links to one boot loader would interleave their frames.
            list.problem = QStringLiteral("Error!!! %1, line %2: %3 is listed already on line %4")
                               .arg(source)
                               .arg(device.line)
                               .arg(device.name())
                               .arg(*it);
            list.devices.clear();
            return list;
        }
        seen.insert(key, device.line);
        list.devices.append(device);
    }
    if (list.devices.isEmpty())
        list.problem = QStringLiteral("Error!!! %1 lists no device").arg(source);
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
    const QByteArray bytes = file.read(longestList + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > longestList) {
        DeviceList list;
        list.problem =
            QStringLiteral("Error!!! The device list %1 cannot be read: %2")
                .arg(shown, bytes.size() > longestList ? QStringLiteral("too long") : file.errorString());
        return list;
    }
    return parseDeviceList(QString::fromUtf8(bytes), shown);
}

} // namespace tcp48260
