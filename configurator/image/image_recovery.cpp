#include "image/image_recovery.h"

#include "common/device_profile.h"
#include "common/file_sync.h"
#include "common/image_shape.h"
#include "common/whole_file.h"
#include "image/configuration_image.h"
#include "image/device_param_image.h"
#include "lang/check_texts.h"
#include "project/bank2_layout.h"
#include "project/bank_layout.h"
#include "project/configuration_check.h"
#include "project/configuration_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

using C = ImageField::Conversion;
using ImageShape::erasedFrom;

QString number(qint64 v) {
    return QString::number(v);
}

enum class Kind { Bank, Bank2 };

// One image taken apart. image is what the rebuild in recover must reproduce byte for byte.
struct Decoded {
    Kind kind;
    QByteArray image; // without the erased bytes after it
    RecoveredConfiguration configuration;
};

// Lets a decoder store its reason and give up in one return. why must not be null, here and in
// refused.
std::nullopt_t refuse(QString *why, const QString &what) {
    *why = what;
    return std::nullopt;
}

bool refused(QString *why, const QString &what) {
    *why = what;
    return false;
}

// The texts of ParGen.xml from a record of the image's fields. A constant must hold its value;
// a field whose number no text gives, or two fields of one element that disagree, refuse the
// image. A field switched by another element counts only while one of its kind differs from the
// value it holds when switched off.
bool readParGenFields(const char *image, const QByteArray &b, qsizetype at,
                      std::span<const ImageField> fields, ParGenValues &v, const RecoveryTexts &t,
                      QString *why) {
    // The first pass finds the switches that must have been on. One field that differs from its
    // switched-off value is enough, and then the second pass reads the whole group, including
    // fields that happen to equal that value.
    QList<int> enabled;
    for (const ImageField &f : fields)
        if (f.enabledBy >= 0 && ImageFields::read(b, at, f) != f.value && !enabled.contains(f.enabledBy))
            enabled << f.enabledBy;
    // Elements already given a text. A second field of the same element is compared with it rather
    // than written over it.
    QList<int> read;
    for (const ImageField &f : fields) {
        const quint32 stored = ImageFields::read(b, at, f);
        // A constant carries no element, so it is only compared.
        if (f.isConstant()) {
            if (stored != f.value)
                return refused(why, t.constantDiffers.arg(QLatin1String(image), ImageFields::describe(f),
                                                          number(stored), number(f.value)));
            continue;
        }
        if (f.source < 0 || (f.enabledBy >= 0 && !enabled.contains(f.enabledBy)))
            continue;
        const std::optional<qint32> n = ImageFields::number(f, stored);
        if (!n)
            return refused(why, t.noTextGives.arg(QLatin1String(image), ImageFields::describe(f),
                                                  number(stored), ParGen::names()[f.source]));
        const auto element = ParGen::Index(f.source);
        const QString text = number(*n);
        if (read.contains(f.source) && v.value(element) != text)
            return refused(why,
                           t.fieldsDisagree.arg(QLatin1String(image), ImageFields::describe(f),
                                                number(stored), ParGen::names()[f.source], v.value(element)));
        v.set(element, text);
        read << f.source;
    }
    // Switches are set last, from what the first pass found. A group that holds exactly its
    // switched-off values reads as "0", even if it was on with the same values; its fields are the
    // same bytes either way.
    for (const ImageField &f : fields)
        if (f.enabledBy >= 0)
            v.set(ParGen::Index(f.enabledBy),
                  enabled.contains(f.enabledBy) ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

// Gives the first field with that conversion, or 0 when the record has none.
quint32 countOf(const QByteArray &b, qsizetype at, std::span<const ImageField> fields, C which) {
    for (const ImageField &f : fields)
        if (f.conversion == which)
            return ImageFields::read(b, at, f);
    return 0;
}

// Bytes of a record that no field covers are zero in every image.
bool uncoveredAreZero(const QByteArray &b, qsizetype at, std::span<const ImageField> fields, int bytes,
                      const QString &what, const RecoveryTexts &t, QString *why) {
    // The byte goes through quint8 so that the message shows 255 and not -1.
    for (int i : ImageFields::uncovered(fields, bytes))
        if (b.at(at + i) != 0)
            return refused(why, t.byteNotZero.arg(what, number(i), number(quint8(b.at(at + i)))));
    return true;
}

// A table's entries as rows; past the count, entries are empty.
bool readEntries(const QByteArray &b, PdoTable table, quint32 count, QList<PdoRow> &rows,
                 const RecoveryTexts &t, QString *why) {
    const std::span<const ImageField> fields = Bank2Layout::entry(table);
    const QString &entryName = table == PdoTable::Receive ? t.receiveEntry : t.transmitEntry;
    // Walks the whole table and not just count entries, so leftovers behind the last row are
    // found. With a count of 2, entries 0 and 1 are read and the others must be all zero.
    for (int i = 0; i < Bank2Layout::TableEntries; ++i) {
        const qsizetype at = Bank2Layout::tableAt(table) + i * Bank2Layout::EntryBytes;
        const QString entry = entryName.arg(i + 1);
        if (quint32(i) >= count) {
            if (b.mid(at, Bank2Layout::EntryBytes) != QByteArray(Bank2Layout::EntryBytes, '\0'))
                return refused(why, t.entryPastCount.arg(entry, number(count)));
            continue;
        }
        if (!uncoveredAreZero(b, at, fields, Bank2Layout::EntryBytes, entry, t, why))
            return false;
        std::array<QString, PdoValue::Count> text;
        // The number is used without a test, so each entry field needs a conversion that gives one
        // for whatever is stored.
        for (const ImageField &f : fields)
            text[f.source] = number(*ImageFields::number(f, ImageFields::read(b, at, f)));
        const QString &time = text[PdoValue::Time];
        // The entry stores one time, while a transmit row has an on-timer text as well, which is
        // derived from it: 250 becomes "Y" and "250", 0 becomes "N" and "0". The mnemonic is not
        // in the image and stays empty.
        rows << (table == PdoTable::Receive
                     ? PdoRow{text[PdoValue::CobId], text[PdoValue::Dimension], time, QString()}
                     : PdoRow{text[PdoValue::CobId], text[PdoValue::Dimension],
                              time != QLatin1String("0") ? QStringLiteral("Y") : QStringLiteral("N"), time,
                              QString()});
    }
    return true;
}

std::optional<Decoded> decodeBank2(const QByteArray &b, const RecoveryTexts &t, QString *why) {
    using namespace Bank2Layout;
    // The checksum comes first because decode relies on it to tell this image from a bank.bin
    // followed by erased memory.
    if (!ImageShape::bank2ChecksumHolds(b))
        return refuse(why, t.checksumWrong.arg(ImageSize));
    Decoded d{Kind::Bank2, b.left(ImageSize), {}};
    RecoveredConfiguration &c = d.configuration;
    const DeviceProfiles::Profile &device = DeviceProfiles::forImage(DeviceProfiles::Image::DeviceParameter);
    c.parGen.set(ParGen::Device_Type, number(device.deviceType));
    // The record is tested up to the checksum, so the padding in front of it must be zero too.
    if (!uncoveredAreZero(b, 0, Dev_Param, ChecksumOffset, t.parameterBlock, t, why) ||
        !readParGenFields("bank2.bin", b, 0, Dev_Param, c.parGen, t, why))
        return std::nullopt;
    // With the gateway off its fields were skipped, so the four address parts take the editor's
    // defaults. This needs ETH_GAT1 and the three after it to be consecutive in ParGen::Index.
    if (c.parGen.value(ParGen::EN_GAT) != QLatin1String("1")) {
        for (int k = 0; k < 4; ++k)
            c.parGen.set(ParGen::Index(ParGen::ETH_GAT1 + k), ParGen::editorDefaults()[ParGen::ETH_GAT1 + k]);
        c.assumed << t.assumedNoGatewayBank2;
    }
    const quint32 receive = countOf(b, 0, Dev_Param, C::ReceiveRows);
    const quint32 transmit = countOf(b, 0, Dev_Param, C::TransmitRows);
    // The limit is the device's own, tested before an entry is read. The comparison is unsigned,
    // so a damaged count with its top bit set is refused and not taken for a negative number.
    const int capacity = device.pdoRows;
    if (receive > quint32(capacity) || transmit > quint32(capacity))
        return refuse(why, t.bank2RowsBeyond.arg(number(receive), number(transmit), number(capacity)));
    if (!readEntries(b, PdoTable::Receive, receive, c.rpdo, t, why) ||
        !readEntries(b, PdoTable::Transmit, transmit, c.tpdo, t, why))
        return std::nullopt;
    return d;
}

std::optional<Decoded> decodeBank(const QByteArray &b, const RecoveryTexts &t, QString *why) {
    using namespace BankLayout;
    // The three offsets can only be read from a whole header.
    if (b.size() < HeaderBytes)
        return refuse(why, t.tooShort.arg((b.size() == 1 ? t.byteCountOne : t.byteCountMany).arg(b.size())));
    const std::optional<ImageShape::BankOffsets> offsets = ImageShape::bankOffsets(b);
    if (!offsets)
        return refuse(why, t.offsetsDoNotFit.arg(number(ImageFields::read(b, 0, ReceiveTableAt)),
                                                 number(ImageFields::read(b, 0, TransmitTableAt)),
                                                 number(ImageFields::read(b, 0, GeneralBlockAt)),
                                                 number(b.size())));
    const quint32 receiveAt = offsets->receive;
    const quint32 generalAt = offsets->general;
    // Row counts follow from the distances between the offsets; the general block, if there is
    // one, must confirm them.
    const int receive = offsets->receiveRows();
    const int transmit = offsets->transmitRows();
    Decoded d{Kind::Bank, {}, {}};
    RecoveredConfiguration &c = d.configuration;
    const ImageShape::GeneralBlock general = ImageShape::bankGeneralBlock(b, *offsets);
    if (general == ImageShape::GeneralBlock::Present) {
        const qsizetype g = generalAt;
        const quint32 countedReceive = countOf(b, g, GeneralBlock, C::ReceiveRows);
        const quint32 countedTransmit = countOf(b, g, GeneralBlock, C::TransmitRows);
        if (countedReceive != quint32(receive) || countedTransmit != quint32(transmit))
            return refuse(why, t.countsDiffer.arg(number(countedReceive), number(countedTransmit),
                                                  number(receive), number(transmit)));
        // After the block only erased memory may follow. image is cut at the block's end, since a
        // rebuild has no such tail.
        if (!erasedFrom(b, g + GeneralBlockBytes))
            return refuse(why, t.notErasedAfterBlock.arg(g + GeneralBlockBytes));
        d.image = b.left(g + GeneralBlockBytes);
        if (!readParGenFields("bank.bin", b, g, GeneralBlock, c.parGen, t, why))
            return std::nullopt;
        c.assumed << t.assumedNoGatewayBank;
    } else {
        if (general == ImageShape::GeneralBlock::Neither)
            return refuse(why, t.neitherBlockNorErased.arg(generalAt));
        // Without a general block the image ends where the block would start, as Create_Bank
        // leaves it when ParGen.xml does not exist.
        d.image = b.left(generalAt);
        c.hasParGen = false;
        c.assumed << t.assumedNoParGen;
    }
    // The longer of the two tables decides which device can hold them. The test against
    // mostPdoRows also ensures that the search below finds a profile, whose iterator is used
    // unchecked.
    const int rows = qMax(receive, transmit);
    if (rows > DeviceProfiles::mostPdoRows())
        return refuse(why, t.bankRowsBeyond.arg(number(receive), number(transmit),
                                                number(DeviceProfiles::mostPdoRows())));
    // bank.bin does not say which device it is for: the one that receives it, unless its tables
    // are longer than that device holds.
    const DeviceProfiles::Profile *device = &DeviceProfiles::forImage(DeviceProfiles::Image::Configuration);
    // Takes the first profile in list order with enough rows, which need not be the smallest that
    // fits.
    if (device->pdoRows < rows)
        device = &*std::find_if(DeviceProfiles::all().begin(), DeviceProfiles::all().end(),
                                [&](const DeviceProfiles::Profile &p) { return p.pdoRows >= rows; });
    c.parGen.set(ParGen::Device_Type, number(device->deviceType));
    // Device_Type ends up in ParGen.xml, so the assumption is only worth telling when that file
    // will exist.
    if (c.hasParGen)
        c.assumed << (device->image != DeviceProfiles::Image::Configuration
                          ? t.assumedDeviceByRows.arg(
                                number(
                                    DeviceProfiles::forImage(DeviceProfiles::Image::Configuration).pdoRows),
                                QLatin1String(device->name))
                          : t.assumedDevice.arg(QLatin1String(device->name)));
    // One index runs through both tables, which stand back to back. With 3 receive and 2 transmit
    // rows, 0 to 2 go to rpdo and 3 to 4 to tpdo. bank.bin rows hold no timing, so those texts
    // become "0" and "N", which assumedTiming reports.
    for (int i = 0; i < receive + transmit; ++i) {
        const qsizetype at = receiveAt + i * RowBytes;
        std::array<QString, PdoValue::Count> text;
        for (const ImageField &f : Row)
            text[f.source] = number(*ImageFields::number(f, ImageFields::read(b, at, f)));
        if (i < receive)
            c.rpdo << PdoRow{text[PdoValue::CobId], text[PdoValue::Dimension], QStringLiteral("0"),
                             QString()};
        else
            c.tpdo << PdoRow{text[PdoValue::CobId], text[PdoValue::Dimension], QStringLiteral("N"),
                             QStringLiteral("0"), QString()};
    }
    if (receive + transmit > 0)
        c.assumed << t.assumedTiming;
    return d;
}

// Empty and fully erased input are refused first, with their own texts. After that the size and an
// erased tail decide whether bank2.bin is tried at all.
std::optional<Decoded> decode(const QByteArray &b, const RecoveryTexts &t, QString *why) {
    if (b.isEmpty())
        return refuse(why, t.empty);
    if (erasedFrom(b, 0))
        return refuse(why, t.erased);
    if (b.size() >= Bank2Layout::ImageSize && erasedFrom(b, Bank2Layout::ImageSize)) {
        // A short bank.bin read back with the rest of its memory erased looks the same from outside;
        // the bank2.bin checksum tells them apart.
        if (std::optional<Decoded> d = decodeBank2(b, t, why))
            return d;
        // The reason from this second attempt is dropped, so when both fail why still tells what
        // was wrong as bank2.bin.
        QString asBank;
        if (std::optional<Decoded> d = decodeBank(b, t, &asBank))
            return d;
        return std::nullopt;
    }
    // Too short for bank2.bin, or with data behind its end, so only bank.bin is left.
    return decodeBank(b, t, why);
}

// Composes the XML and parses it again, so the check and the rebuild work on what would be read
// back from the written files. Without ParGen.xml, f.parGen stays as constructed.
ConfigurationFiles filesOf(const RecoveredConfiguration &c) {
    ConfigurationFiles f;
    if (c.hasParGen)
        f.parGen = parseParGen(composeParGen(c.parGen));
    f.rpdo = parseRpdoFile(composeRpdoFile(c.rpdo));
    f.tpdo = parseTpdoFile(composeTpdoFile(c.tpdo));
    return f;
}

// Without asking the check, what the images hold whether or not the check accepts it.
std::optional<RecoveredConfiguration> recover(const QList<QByteArray> &images,
                                              const ConfigurationCheckTexts &texts, bool askCheck,
                                              QStringList *errors) {
    const RecoveryTexts &t = texts.recovery;
    QList<Decoded> decoded;
    // Goes on after a refusal, so errors names each refused image by its place, counted from 1.
    for (int i = 0; i < images.size(); ++i) {
        QString why;
        if (const auto d = decode(images[i], t, &why))
            decoded << *d;
        else
            *errors << t.imageRefused.arg(number(i + 1), why);
    }
    // Any line in errors counts as a refusal, so the caller must pass an empty list.
    if (!errors->isEmpty())
        return std::nullopt;
    // One image of either kind will do, or two of different kinds. Two of the same kind are
    // refused even if they are equal.
    if (decoded.isEmpty() || decoded.size() > 2 ||
        (decoded.size() == 2 && decoded[0].kind == decoded[1].kind)) {
        *errors << t.notOneOfEach;
        return std::nullopt;
    }
    // bank2.bin holds all but whether ParGen.xml existed; bank.bin tells that.
    const Decoded *bank2 = nullptr, *bank = nullptr;
    // These point into decoded, which must not change from here on.
    for (const Decoded &d : decoded)
        (d.kind == Kind::Bank2 ? bank2 : bank) = &d;
    RecoveredConfiguration result = bank2 ? bank2->configuration : bank->configuration;
    if (bank2 && bank) {
        // With both images, bank2.bin supplies the configuration, and bank.bin only hasParGen and
        // CAN_BR. Other differences are not looked for here; they show up in the rebuild below.
        result.hasParGen = bank->configuration.hasParGen;
        result.assumed = bank2->configuration.assumed;
        if (result.hasParGen)
            result.parGen.set(ParGen::CAN_BR, bank->configuration.parGen.value(ParGen::CAN_BR));
    }
    if (!result.rpdo.isEmpty() || !result.tpdo.isEmpty())
        result.assumed << t.assumedMnemonic;

    // What the check rejects is never built, so it is not made back either.
    const ConfigurationFiles files = filesOf(result);
    if (askCheck) {
        const ConfigurationReport report = checkConfiguration(files, texts);
        if (report.hasErrors()) {
            *errors << report.lines(ConfigurationProblem::Severity::Error);
            return std::nullopt;
        }
        result.warnings = report.lines(ConfigurationProblem::Severity::Warning);
    }

    // The proof: built again, the configuration gives every image it came from.
    for (const Decoded &d : decoded) {
        QByteArray built;
        QString why;
        // The result of Create_Bank is not needed: when it fails built stays empty, which never
        // equals a decoded image.
        if (d.kind == Kind::Bank)
            Create_Bank(files, built, &why, texts.build);
        else
            built = DeviceParamImage().Create_Bank2(files);
        // With two images a difference can mean that each is well formed but they come from
        // different configurations, hence the separate text.
        if (built != d.image) {
            *errors << (decoded.size() == 2 ? t.notOneConfiguration : t.notOurLayout);
            return std::nullopt;
        }
    }
    // In the order the images were given, not by kind.
    for (const Decoded &d : decoded)
        result.images << (d.kind == Kind::Bank ? DeviceProfiles::Image::Configuration
                                               : DeviceProfiles::Image::DeviceParameter);
    return result;
}

} // namespace

std::optional<RecoveredConfiguration> recoverConfiguration(const QList<QByteArray> &images,
                                                           const ConfigurationCheckTexts &texts,
                                                           QStringList *errors) {
    return recover(images, texts, true, errors);
}

// Skips the check, so warnings stays empty, but the rebuild must still match.
std::optional<RecoveredConfiguration> readConfigurationImages(const QList<QByteArray> &images,
                                                              QStringList *errors) {
    return recover(images, builtInCheckTexts(), false, errors);
}

std::optional<RecoveredConfiguration> recoverConfiguration(const QList<QByteArray> &images,
                                                           QStringList *errors) {
    return recoverConfiguration(images, builtInCheckTexts(), errors);
}

// The folder is touched only after recovery succeeded. A failed write also gives an empty result,
// so a returned configuration is one that is on disk.
std::optional<RecoveredConfiguration> recoverIntoFolder(const QString &dir, const QList<QByteArray> &images,
                                                        const ConfigurationCheckTexts &texts,
                                                        QStringList *problems) {
    auto configuration = recoverConfiguration(images, texts, problems);
    QString error;
    if (configuration && !writeRecoveredConfiguration(dir, *configuration, texts.recovery, &error)) {
        *problems << error;
        return std::nullopt;
    }
    return configuration;
}

// A quick look without checksum or decoding, so true only means that decoding is worth trying.
// Create_Bank always puts the receive table right behind the header, which makes the first offset
// a cheap mark.
bool mayBeDeviceImage(const QByteArray &b) {
    if (b.isEmpty())
        return false;
    // Erased memory, or a bank2.bin read back with the rest of its memory.
    if (erasedFrom(b, 0) || (b.size() >= Bank2Layout::ImageSize && erasedFrom(b, Bank2Layout::ImageSize)))
        return true;
    return b.size() >= BankLayout::HeaderBytes &&
           ImageFields::read(b, 0, BankLayout::ReceiveTableAt) == quint32(BankLayout::HeaderBytes);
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
    // The size is tested before opening, and the read below is bounded as well in case the file
    // grows in between.
    if (info.size() > maxSize || !file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("%1: cannot be read as an image").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    return file.read(maxSize);
}

namespace {

// Gives the made folder the target's name. An empty folder of that name is replaced in the same
// step where the system can (POSIX); elsewhere it is removed first.
bool putFolderInPlace(const QString &made, const QString &target, QString *why) {
    // Keeps the reason of the last rename tried. If the target is no folder or cannot be removed,
    // that is still the first attempt's reason.
    QString first;
    if (!replaceName(made, target, &first) &&
        !(QFileInfo(target).isDir() && QDir().rmdir(target) && replaceName(made, target, &first))) {
        *why = QStringLiteral("Cannot rename %1 to %2: %3")
                   .arg(QDir::toNativeSeparators(made), QDir::toNativeSeparators(target), first);
        return false;
    }
    // A rename changes the parent folder's entries, so it is the parent that is synced.
    return syncFolder(QFileInfo(target).absolutePath(), why);
}

} // namespace

bool writeRecoveredConfiguration(const QString &dir, const RecoveredConfiguration &configuration,
                                 QString *error) {
    return writeRecoveredConfiguration(dir, configuration, builtInCheckTexts().recovery, error);
}

bool writeRecoveredConfiguration(const QString &dir, const RecoveredConfiguration &configuration,
                                 const RecoveryTexts &texts, QString *error) {
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The target may be absent or an empty folder. Hidden and system entries count as content, so
    // a folder with a single dot file is refused.
    const QFileInfo target(dir);
    if (target.exists() && (!target.isDir() || !QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                                  QDir::Hidden | QDir::System)))
        return fail(texts.folderNotEmpty.arg(QDir::toNativeSeparators(dir)));
    // Made whole beside the target, then given its name: a failure leaves no half configuration.
    const QDir parent = target.absoluteDir();
    // For a target named plant this is .plant.sw-new in the same parent, which lets the last step
    // be a plain rename within one folder.
    const QString building =
        parent.filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".sw-new"));
    // A run that was cut off may have left this folder behind, and mkdir would then fail.
    QDir(building).removeRecursively();
    // bin is made here because Save_Bin does not create it and refuses to write without it.
    if (!parent.mkpath(QStringLiteral(".")) || !QDir().mkdir(building) ||
        !QDir(building).mkdir(QStringLiteral("bin")))
        return fail(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(building)));
    // Constructed only for its default file names; nothing is read through it.
    const ConfigurationFiles names;
    QString why;
    QByteArray rpdo = composeRpdoFile(configuration.rpdo, &why);
    QByteArray tpdo = composeTpdoFile(configuration.tpdo, &why);
    // Each step runs only if the one before succeeded, so why keeps the reason of the first write
    // that failed.
    bool ok = writeWholeFile(QDir(building).filePath(names.rpdoName), rpdo, &why) &&
              writeWholeFile(QDir(building).filePath(names.tpdoName), tpdo, &why);
    // When the images show that there was no ParGen.xml, none is written, so a later build leaves
    // out the general block again.
    if (ok && configuration.hasParGen)
        ok = writeWholeFile(QDir(building).filePath(names.parGenName), composeParGen(configuration.parGen),
                            &why);
    if (ok && !putFolderInPlace(building, target.absoluteFilePath(), &why))
        ok = false;
    if (!ok) {
        QDir(building).removeRecursively();
        return fail(why);
    }
    return true;
}
