/*
 * Settles, before any device is contacted, which image each one gets and what is wrong with it.
 * prepare walks the list in order and stores one DeviceImage per device, calling fromFolder where
 * a configuration has to be built. Two kinds of trouble are kept apart: faults, gathered over the
 * whole list, make prepare return false, while errors inside a DeviceImage refuse that device
 * alone. The IP address read back from an image serves a warning about a moving device and a final
 * search for duplicates.
 */
#include "updater/fleet/fleet_images.h"

#include "common/image_shape.h"
#include "common/numeric_ipv4.h"
#include "common/whole_file.h"
#include "configurator/image/image_builder.h"
#include "configurator/lang/check_texts.h"
#include "configurator/project/bank2_layout.h"
#include "configurator/project/configuration_check.h"
#include "updater/link/regular_file.h"
#include "updater/sequence/update_request_check.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace tcp48260 {

namespace {

QString lineWords(const QString &listShown, int line) {
    return QStringLiteral("%1, line %2").arg(listShown).arg(line);
}

std::optional<quint32> ipOfFile(const QString &path) {
    QFile file;
    if (!ser48260::openRegularFile(file, path, QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than a bank2 image is read, so an oversized file reaches the shape check as
    // oversized instead of being cut to a length that fits.
    return carriedIpAddress(file.read(ImageShape::Bank2Bytes + 1));
}

} // namespace

std::optional<quint32> carriedIpAddress(const QByteArray &image) {
    // The fields below are read at the places the bank2 layout gives, which mean nothing in bytes
    // of another shape.
    if (ImageShape::shapeOf(image) != DeviceProfiles::Image::DeviceParameter)
        return std::nullopt;
    quint32 address = 0;
    int parts = 0;
    for (const ImageField &field : Bank2Layout::Dev_Param) {
        if (!field.name || qstrcmp(field.name, "Ip_Address") != 0)
            continue;
        // Each matching field adds one octet, the first ending up highest: 192, 168, 1, 10 gives
        // 0xC0A8010A.
        address = (address << 8) | (ImageFields::read(image, 0, field) & 0xFF);
        ++parts;
    }
    // Any count but four gives no address rather than a shifted or partial one.
    return parts == 4 ? std::optional<quint32>(address) : std::nullopt;
}

// Each early return leaves the file and the address unset. What lands in faults stops the whole
// run; what lands in image.errors stops only this device.
DeviceImage FleetImages::fromFolder(const FleetDevice &device, const QString &listShown, QStringList &faults) {
    DeviceImage image;
    image.source = DeviceImage::Source::Folder;
    const QString shown = QDir::toNativeSeparators(device.configPath);
    if (!ConfigurationFiles::isConfigurationFolder(device.configPath)) {
        faults << QStringLiteral("Error!!! %1: %2 is not a configuration folder")
                      .arg(lineWords(listShown, device.line), shown);
        return image;
    }
    const ConfigurationFiles files = ConfigurationFiles::read(device.configPath);
    const DeviceProfiles::Image needed = DeviceProfiles::forLink(DeviceProfiles::Link::Ethernet).image;
    if (files.profile().image != needed) {
        faults << QStringLiteral("Error!!! %1: the configuration %2 is for the %3, which takes a %4; over Ethernet "
                                 "the device takes a %5")
                      .arg(lineWords(listShown, device.line), shown, QString::fromUtf8(files.profile().name),
                           DeviceProfiles::imageFileName(files.profile().image),
                           DeviceProfiles::imageFileName(needed));
        return image;
    }
    const ConfigurationReport report = checkConfiguration(files, builtInCheckTexts());
    // Taken before the errors can end the function, so a refused device still shows its warnings.
    image.warnings = report.lines(ConfigurationProblem::Severity::Warning);
    image.errors = report.lines(ConfigurationProblem::Severity::Error);
    if (!image.errors.isEmpty())
        return image;
    ImageBuffers buffers;
    QString why;
    // A failed build counts as an error of this configuration, so the other devices go on. Failing
    // to store the result, further down, is a fault and stops the run.
    if (!Create_Bin(files, buffers, &why)) {
        image.errors << why;
        return image;
    }
    if (!m_built.isValid()) {
        faults << QStringLiteral("Error!!! No folder for the built images: %1").arg(m_built.errorString());
        return image;
    }
    // A folder of its own for each line: the read-back files go beside the image.
    const QString folder = m_built.filePath(QStringLiteral("line %1").arg(device.line));
    const QString path = QDir(folder).filePath(DeviceProfiles::imageFileName(needed));
    if (!QDir().mkpath(folder) || !writeWholeFile(path, buffers.Bank2_Buf, &why)) {
        faults << QStringLiteral("Error!!! %1: the image of %2 cannot be stored: %3")
                      .arg(lineWords(listShown, device.line), shown, why);
        return image;
    }
    // The digest is taken from the stored file, so the hash in the report and in a later resume
    // describes what lies on the disk.
    image.file = digestOf(path);
    image.ipAddress = carriedIpAddress(buffers.Bank2_Buf);
    return image;
}

bool FleetImages::prepare(const QList<FleetDevice> &devices, const ser48260::UpdateRequest &update,
                          const QString &listShown, QString *problem) {
    m_images.clear();
    QStringList faults;
    // Digested and read once, then shared by the devices whose line names no configuration.
    const FileDigest commandLine = update.Do_PW ? digestOf(update.projectFile()) : FileDigest{};
    const std::optional<quint32> commandLineIp = update.Do_PW ? ipOfFile(update.projectFile()) : std::nullopt;
    for (const FleetDevice &device : devices) {
        DeviceImage image;
        if (!update.Do_PW) {
            // Nothing of a configuration is written, so nothing of it is looked at.
        } else if (device.config.isEmpty()) {
            image.source = DeviceImage::Source::CommandLine;
            image.file = commandLine;
            image.ipAddress = commandLineIp;
        } else if (device.configIsFolder) {
            image = fromFolder(device, listShown, faults);
        } else {
            image.source = DeviceImage::Source::ImageFile;
            // The single run's judgement of an image, without the firmware the command line names.
            ser48260::UpdateRequest own = update;
            // With the firmware flags off, whatever requestProblem finds concerns this line's
            // image, so the line number added to it is right.
            own.Do_FW = own.Do_FR = false;
            own.setProjectImage(device.configPath);
            const QString why = ser48260::requestProblem(own);
            if (!why.isEmpty())
                faults << QStringLiteral("%1\n(%2)").arg(why, lineWords(listShown, device.line));
            image.file = digestOf(device.configPath);
            image.ipAddress = ipOfFile(device.configPath);
        }
        if (image.ipAddress && *image.ipAddress != device.endpoint.address)
            image.warnings << QStringLiteral("warning: its new IP address %1 is not the %2 this line reaches: the "
                                             "device will move")
                                  .arg(numericIPv4Text(*image.ipAddress), device.endpoint.host());
        // Appended even after a fault or when no configuration is written, because the check below
        // and runFleet pair images with devices by index.
        m_images.append(image);
    }
    // Two converters on one address: the plant loses both.
    QMap<quint32, QList<int>> byAddress;
    // Lines that rely on the command line's image count too, so two of them clash on the one
    // address it carries. Devices a resumed report will exempt are also included, since
    // carryOverEarlier runs after this.
    for (qsizetype i = 0; i < devices.size(); ++i)
        if (m_images[i].ipAddress && m_images[i].errors.isEmpty())
            byAddress[*m_images[i].ipAddress].append(devices[i].line);
    for (auto it = byAddress.cbegin(); it != byAddress.cend(); ++it) {
        if (it->size() < 2)
            continue;
        QStringList lines;
        for (const int line : *it)
            lines << QString::number(line);
        faults << QStringLiteral("Error!!! %1, lines %2: the images give %3 devices one IP address, %4")
                      .arg(listShown, lines.join(QStringLiteral(", ")))
                      .arg(it->size())
                      .arg(numericIPv4Text(it.key()));
    }
    *problem = faults.join(u'\n');
    // All faults go out together, so the list can be put right in one pass.
    return faults.isEmpty();
}

} // namespace tcp48260
