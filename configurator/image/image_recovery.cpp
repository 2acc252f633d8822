#include "image/image_recovery.h"

#include "common/whole_file.h"
#include "image/configuration_image.h"
#include "image/device_param_image.h"
#include "project/configuration_files.h"
#include "common/device_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kBankHeader = 12;
constexpr int kRowBytes = 3;
// The general block's fields, then the row counts of the two tables.
constexpr int kCountsAt = ParGen::bankFieldBytes();
constexpr int kGeneralBlock = kCountsAt + 2;
constexpr int kEntryBytes = 8;
constexpr int kReceiveTable = 2048;
constexpr int kTransmitTable = 2304;

quint32 u8At(const QByteArray &b, qsizetype at) {
    return quint8(b.at(at));
}
quint32 u16At(const QByteArray &b, qsizetype at) {
    return u8At(b, at) | u8At(b, at + 1) << 8;
}
quint32 u32At(const QByteArray &b, qsizetype at) {
    return u16At(b, at) | u16At(b, at + 2) << 16;
}

bool erasedFrom(const QByteArray &b, qsizetype from) {
    for (qsizetype i = from; i < b.size(); ++i)
        if (quint8(b.at(i)) != 0xFF)
            return false;
    return true;
}

QString number(quint32 v) {
    return QString::number(v);
}

enum class Kind { Bank, Bank2 };

struct Decoded {
    Kind kind;
    QByteArray image; // without the erased bytes after it
    RecoveredConfiguration configuration;
};

quint32 byteSum(const QByteArray &b, qsizetype end) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < end; ++i)
        sum += quint8(b.at(i));
    return sum;
}

std::optional<Decoded> decodeBank2(const QByteArray &b, QString *why) {
    if (u32At(b, DeviceParamImage::ChecksumOffset) != byteSum(b, DeviceParamImage::ChecksumOffset)) {
        *why = QStringLiteral("a 2560-byte image whose checksum does not match (not a bank2.bin, or damaged)");
        return std::nullopt;
    }
    Decoded d{Kind::Bank2, b.left(DeviceParamImage::ImageSize), {}};
    RecoveredConfiguration &c = d.configuration;
    ParGenValues &v = c.parGen;
    const DeviceProfiles::Profile &device = DeviceProfiles::forImage(DeviceProfiles::Image::DeviceParameter);
    v.set(ParGen::Device_Type, number(device.deviceType));
    const quint32 rate = u32At(b, 0);
    for (int code = 1; code <= 8; ++code)
        if (canBitRate(code) == rate)
            v.set(ParGen::CAN_BR, number(code));
    for (int k = 0; k < 4; ++k) {
        v.set(ParGen::Index(ParGen::ETH_IP1 + k), number(u8At(b, 40 + k)));
        v.set(ParGen::Index(ParGen::ETH_SM1 + k), number(u8At(b, 44 + k)));
    }
    bool gatewayOn = false;
    for (int k = 0; k < 4; ++k)
        gatewayOn = gatewayOn || u8At(b, 48 + k) != 0xFF;
    if (gatewayOn) {
        v.set(ParGen::EN_GAT, QStringLiteral("1"));
        for (int k = 0; k < 4; ++k)
            v.set(ParGen::Index(ParGen::ETH_GAT1 + k), number(u8At(b, 48 + k)));
    } else {
        c.assumed << QStringLiteral("ParGen.xml: ETH_GAT1 to ETH_GAT4: no gateway is used; the addresses are "
                                    "the editors' defaults");
    }
    v.set(ParGen::ETH_Port, number(u16At(b, 54)));
    v.set(ParGen::CAN_ID, number(u32At(b, 156)));
    const quint32 flags = u32At(b, 160);
    v.set(ParGen::CAN_Start, (flags & 1u) ? QStringLiteral("1") : QStringLiteral("0"));
    v.set(ParGen::CAN_NetStart, (flags & 2u) ? QStringLiteral("1") : QStringLiteral("0"));
    v.set(ParGen::CAN_NS_Delay, number(u32At(b, 164) / 1000));
    v.set(ParGen::CAN_TO, number(u32At(b, 168)));
    v.set(ParGen::ETH_Proto, number(u32At(b, 264)));

    const quint32 receive = u32At(b, 196);
    const quint32 transmit = u32At(b, 204);
    const int capacity = device.pdoRows;
    if (receive > quint32(capacity) || transmit > quint32(capacity)) {
        *why = QStringLiteral("bank2.bin holds %1 receive and %2 transmit rows; the device holds %3 each")
                   .arg(receive)
                   .arg(transmit)
                   .arg(capacity);
        return std::nullopt;
    }
    for (quint32 i = 0; i < receive; ++i) {
        const qsizetype at = kReceiveTable + i * kEntryBytes;
        c.rpdo << RpdoRow{number(u16At(b, at + 4)), number(u8At(b, at + 6)), number(u32At(b, at)), QString()};
    }
    for (quint32 i = 0; i < transmit; ++i) {
        const qsizetype at = kTransmitTable + i * kEntryBytes;
        const quint32 timer = u32At(b, at);
        c.tpdo << TpdoRow{number(u16At(b, at + 4)), number(u8At(b, at + 6)),
                          timer ? QStringLiteral("Y") : QStringLiteral("N"), number(timer), QString()};
    }
    return d;
}

std::optional<Decoded> decodeBank(const QByteArray &b, QString *why) {
    auto refuse = [&](const QString &what) {
        *why = what;
        return std::nullopt;
    };
    if (b.size() < kBankHeader)
        return refuse(QStringLiteral("%1 bytes: too short for any image").arg(b.size()));
    const quint32 receiveAt = u32At(b, 0), transmitAt = u32At(b, 4), generalAt = u32At(b, 8);
    if (receiveAt != kBankHeader || transmitAt < receiveAt || generalAt < transmitAt ||
        (transmitAt - receiveAt) % kRowBytes || (generalAt - transmitAt) % kRowBytes || generalAt > quint32(b.size()))
        return refuse(QStringLiteral("its three offsets (%1, %2, %3) do not fit a bank.bin of %4 bytes")
                          .arg(receiveAt)
                          .arg(transmitAt)
                          .arg(generalAt)
                          .arg(b.size()));
    const int receive = int(transmitAt - receiveAt) / kRowBytes;
    const int transmit = int(generalAt - transmitAt) / kRowBytes;
    Decoded d{Kind::Bank, {}, {}};
    RecoveredConfiguration &c = d.configuration;
    const bool general = b.size() - qsizetype(generalAt) >= kGeneralBlock && !erasedFrom(b.left(generalAt + kGeneralBlock), generalAt);
    if (general) {
        const qsizetype g = generalAt;
        if (int(u8At(b, g + kCountsAt)) != receive || int(u8At(b, g + kCountsAt + 1)) != transmit)
            return refuse(QStringLiteral("its general block counts %1 receive and %2 transmit rows, its tables "
                                         "hold %3 and %4")
                              .arg(u8At(b, g + kCountsAt))
                              .arg(u8At(b, g + kCountsAt + 1))
                              .arg(receive)
                              .arg(transmit));
        if (!erasedFrom(b, g + kGeneralBlock))
            return refuse(QStringLiteral("bytes after the general block at %1 are not erased").arg(g + kGeneralBlock));
        d.image = b.left(g + kGeneralBlock);
        qsizetype at = g;
        for (const ParGen::BankField &f : ParGen::bankGeneralBlock) {
            c.parGen.set(f.element, number(f.width == 1 ? u8At(b, at) : u16At(b, at)));
            at += f.width;
        }
        c.assumed << QStringLiteral("ParGen.xml: ETH_GAT1 to ETH_GAT4, EN_GAT: not in bank.bin; no gateway, the "
                                    "editors' defaults");
    } else {
        if (!erasedFrom(b, generalAt))
            return refuse(QStringLiteral("bytes after its tables at %1 are neither a general block nor erased")
                              .arg(generalAt));
        d.image = b.left(generalAt);
        c.hasParGen = false;
        c.assumed << QStringLiteral("ParGen.xml: not in bank.bin (it was built without one); none is written");
    }
    const int rows = qMax(receive, transmit);
    if (rows > DeviceProfiles::mostPdoRows())
        return refuse(QStringLiteral("bank.bin holds %1 receive and %2 transmit rows; the device holds at most %3 "
                                     "each")
                          .arg(receive)
                          .arg(transmit)
                          .arg(DeviceProfiles::mostPdoRows()));
    // bank.bin does not say which device it is for: the one that receives it, unless its tables
    // are longer than that device holds.
    const DeviceProfiles::Profile *device = &DeviceProfiles::forImage(DeviceProfiles::Image::Configuration);
    if (device->pdoRows < rows)
        device = &*std::find_if(DeviceProfiles::all().begin(), DeviceProfiles::all().end(),
                                [&](const DeviceProfiles::Profile &p) { return p.pdoRows >= rows; });
    c.parGen.set(ParGen::Device_Type, number(device->deviceType));
    if (c.hasParGen)
        c.assumed << (device->image != DeviceProfiles::Image::Configuration
                          ? QStringLiteral("ParGen.xml: Device_Type: more than %1 rows: \"%2\"")
                                .arg(DeviceProfiles::forImage(DeviceProfiles::Image::Configuration).pdoRows)
                                .arg(QLatin1String(device->name))
                          : QStringLiteral("ParGen.xml: Device_Type: not in bank.bin; \"%1\" is assumed")
                                .arg(QLatin1String(device->name)));
    for (int i = 0; i < receive; ++i) {
        const qsizetype at = receiveAt + i * kRowBytes;
        c.rpdo << RpdoRow{number(u16At(b, at)), number(u8At(b, at + 2)), QStringLiteral("0"), QString()};
    }
    for (int i = 0; i < transmit; ++i) {
        const qsizetype at = transmitAt + i * kRowBytes;
        c.tpdo << TpdoRow{number(u16At(b, at)), number(u8At(b, at + 2)), QStringLiteral("N"), QStringLiteral("0"),
                          QString()};
    }
    if (receive + transmit > 0)
        c.assumed << QStringLiteral("rpdodef.xml, Transmit_Pdo.xml: timing not in bank.bin; TimeOut 0, On Timer "
                                    "off");
    return d;
}

std::optional<Decoded> decode(const QByteArray &b, QString *why) {
    if (b.isEmpty())
        return *why = QStringLiteral("empty"), std::nullopt;
    if (erasedFrom(b, 0))
        return *why = QStringLiteral("erased memory (every byte 0xFF): no configuration"), std::nullopt;
    if (b.size() >= DeviceParamImage::ImageSize && erasedFrom(b, DeviceParamImage::ImageSize)) {
        // A short bank.bin read back with the rest of its memory erased looks the same from outside;
        // the bank2.bin checksum tells them apart.
        if (std::optional<Decoded> d = decodeBank2(b, why))
            return d;
        QString asBank;
        if (std::optional<Decoded> d = decodeBank(b, &asBank))
            return d;
        return std::nullopt;
    }
    return decodeBank(b, why);
}

ConfigurationFiles filesOf(const RecoveredConfiguration &c) {
    ConfigurationFiles f;
    if (c.hasParGen)
        f.parGen = parseParGen(composeParGen(c.parGen));
    f.rpdo = parseRpdoFile(composeRpdoFile(c.rpdo));
    f.tpdo = parseTpdoFile(composeTpdoFile(c.tpdo));
    return f;
}

} // namespace

std::optional<RecoveredConfiguration> recoverConfiguration(const QList<QByteArray> &images, QStringList *errors) {
    QList<Decoded> decoded;
    for (int i = 0; i < images.size(); ++i) {
        QString why;
        if (const auto d = decode(images[i], &why))
            decoded << *d;
        else
            *errors << QStringLiteral("image %1: %2").arg(i + 1).arg(why);
    }
    if (!errors->isEmpty())
        return std::nullopt;
    if (decoded.isEmpty() || decoded.size() > 2 ||
        (decoded.size() == 2 && decoded[0].kind == decoded[1].kind)) {
        *errors << QStringLiteral("give a bank.bin, a bank2.bin, or one of each");
        return std::nullopt;
    }
    // bank2.bin holds all but whether ParGen.xml existed; bank.bin tells that.
    const Decoded *bank2 = nullptr, *bank = nullptr;
    for (const Decoded &d : decoded)
        (d.kind == Kind::Bank2 ? bank2 : bank) = &d;
    RecoveredConfiguration result = bank2 ? bank2->configuration : bank->configuration;
    if (bank2 && bank) {
        result.hasParGen = bank->configuration.hasParGen;
        result.assumed = bank2->configuration.assumed;
        if (result.hasParGen)
            result.parGen.set(ParGen::CAN_BR, bank->configuration.parGen.value(ParGen::CAN_BR));
    }
    if (!result.rpdo.isEmpty() || !result.tpdo.isEmpty())
        result.assumed << QStringLiteral("rpdodef.xml, Transmit_Pdo.xml: Mnemonic: not in the images; left empty");

    // The proof: built again, the configuration gives every image it came from.
    const ConfigurationFiles files = filesOf(result);
    for (const Decoded &d : decoded) {
        QByteArray built;
        QString why;
        if (d.kind == Kind::Bank)
            Create_Bank(files, built, &why);
        else
            built = DeviceParamImage().Create_Bank2(files);
        if (built != d.image) {
            *errors << (decoded.size() == 2
                            ? QStringLiteral("bank.bin and bank2.bin do not hold one configuration")
                            : QStringLiteral("the image does not follow the layout this configurator builds"));
            return std::nullopt;
        }
    }
    return result;
}

std::optional<RecoveredConfiguration> recoverIntoFolder(const QString &dir, const QList<QByteArray> &images,
                                                        QStringList *problems) {
    auto configuration = recoverConfiguration(images, problems);
    QString error;
    if (configuration && !writeRecoveredConfiguration(dir, *configuration, &error)) {
        *problems << error;
        return std::nullopt;
    }
    return configuration;
}

std::optional<QByteArray> readImageFile(const QString &path, QString *why) {
    // Image files are a few kilobytes; a device's whole configuration memory is far below this.
    constexpr qint64 maxSize = 16 * 1024 * 1024;
    const QFileInfo info(path);
    // A FIFO exists but is no image; opening it would wait for a writer.
    if (!info.isFile()) {
        *why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                            info.exists() ? QStringLiteral("not a regular file")
                                                          : QStringLiteral("no such file"));
        return std::nullopt;
    }
    QFile file(path);
    if (info.size() > maxSize || !file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("%1: cannot be read as an image").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    return file.read(maxSize);
}

bool writeRecoveredConfiguration(const QString &dir, const RecoveredConfiguration &configuration, QString *error) {
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(dir);
    if (target.exists() && (!target.isDir() || !QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                                   QDir::Hidden | QDir::System)))
        return fail(QStringLiteral("%1: exists and is not an empty folder").arg(QDir::toNativeSeparators(dir)));
    // Made whole beside the target, then given its name: a failure leaves no half configuration.
    const QDir parent = target.absoluteDir();
    const QString building = parent.filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".sw-new"));
    QDir(building).removeRecursively();
    if (!parent.mkpath(QStringLiteral(".")) || !QDir().mkdir(building) ||
        !QDir(building).mkdir(QStringLiteral("bin")))
        return fail(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(building)));
    const ConfigurationFiles names;
    QString why;
    QByteArray rpdo = composeRpdoFile(configuration.rpdo, &why);
    QByteArray tpdo = composeTpdoFile(configuration.tpdo, &why);
    bool ok = writeWholeFile(QDir(building).filePath(names.rpdoName), rpdo, &why) &&
              writeWholeFile(QDir(building).filePath(names.tpdoName), tpdo, &why);
    if (ok && configuration.hasParGen)
        ok = writeWholeFile(QDir(building).filePath(names.parGenName), composeParGen(configuration.parGen), &why);
    if (ok && target.exists() && !QDir().rmdir(dir)) {
        why = QStringLiteral("Cannot replace the empty folder %1").arg(QDir::toNativeSeparators(dir));
        ok = false;
    }
    if (ok && !QDir().rename(building, target.absoluteFilePath())) {
        why = QStringLiteral("Cannot rename %1 to %2")
                  .arg(QDir::toNativeSeparators(building), QDir::toNativeSeparators(dir));
        ok = false;
    }
    if (!ok) {
        QDir(building).removeRecursively();
        return fail(why);
    }
    return true;
}
