/*
 * Converts between project numbers and the bytes of an image record, guided by the ImageField
 * passed in and keeping no state. For building, numberOr picks the number, stored converts it and
 * write places the bytes; for recovery, read and number go the other way.
 */
#include "project/image_field.h"

#include <QList>
#include <QString>

#include <cstring>

namespace ImageFields {

namespace {
// Indexed by code - 1, so kFastestCode must equal the number of entries.
constexpr quint32 kBitRates[] = {20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000};
constexpr qint32 kFastestCode = 8;

quint32 widthMask(int width) {
    // Four bytes are handled apart because shifting a 32-bit value by 32 is undefined. Width 2
    // gives (1 << 16) - 1 = 0xFFFF.
    return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
}
} // namespace

quint32 canBitRate(qint32 code) {
    return code >= 1 && code <= kFastestCode ? kBitRates[code - 1] : kBitRates[kFastestCode - 1];
}

quint32 stored(const ImageField &f, qint32 number) {
    switch (f.conversion) {
    case ImageField::Conversion::Constant:
        return f.value;
    case ImageField::Conversion::BitRate:
        return canBitRate(number);
    // For example, 4294968 gives 4294968000 - 4294967296 = 704.
    case ImageField::Conversion::Thousandfold:
        // 32-bit arithmetic as the device's tools use: an out-of-range delay wraps.
        return quint32(number) * 1000u;
    case ImageField::Conversion::Flag:
        return number == 1 ? 1u : 0u;
    default:
        return quint32(number);
    }
}

std::optional<qint32> number(const ImageField &f, quint32 value) {
    switch (f.conversion) {
    case ImageField::Conversion::Constant:
        return std::nullopt;
    case ImageField::Conversion::BitRate:
        // 250000 gives code 5. An out-of-range code does not come back: 9 is stored as 1000000,
        // which reads as 8.
        for (qint32 code = 1; code <= kFastestCode; ++code)
            if (canBitRate(code) == value)
                return code;
        return std::nullopt;
    case ImageField::Conversion::Thousandfold:
        // 1500 is no whole number of seconds, so it gives nothing.
        if (value % 1000u)
            return std::nullopt;
        return qint32(value / 1000u);
    case ImageField::Conversion::Flag:
        return qint32(value & 1u);
    default:
        // A 32-bit field read as two's complement, so its text gives the same bytes again.
        return f.width >= 4 ? qint32(value) : qint32(value & widthMask(f.width));
    }
}

std::optional<qint64> largest(const ImageField &f) {
    switch (f.conversion) {
    case ImageField::Conversion::Number:
    case ImageField::Conversion::ReceiveRows:
    case ImageField::Conversion::TransmitRows:
        if (f.width >= 4)
            return std::nullopt;
        return qint64(widthMask(f.width));
    case ImageField::Conversion::Thousandfold:
        // With width 2 this is 65535 / 1000 = 65.
        return qint64(widthMask(f.width) / 1000u);
    default:
        return std::nullopt; // a bit-rate code or a flag: every number means something there
    }
}

qint32 numberOr(const ImageField &f, bool present, std::optional<qint32> value) {
    return present ? value.value_or(f.invalid) : f.missing;
}

quint32 read(const QByteArray &image, qsizetype at, const ImageField &f) {
    quint32 v = 0;
    // The cast to quint8 keeps a byte above 0x7F from spreading its sign into the higher bytes.
    // 0x34, 0x12 gives 0x1234.
    for (int i = 0; i < f.width; ++i)
        v |= quint32(quint8(image.at(at + f.offset + i))) << (8 * i);
    return f.conversion == ImageField::Conversion::Flag ? (v >> f.bit) & 1u : v;
}

void write(QByteArray &image, qsizetype at, const ImageField &f, quint32 value) {
    if (f.conversion == ImageField::Conversion::Flag) {
        const quint32 mask = 1u << f.bit;
        // The temporary field has the default conversion, Constant, so read returns the whole
        // field rather than one bit, and the neighbouring bits survive.
        value = (read(image, at, ImageField{f.offset, f.width, f.name}) & ~mask) | ((value & 1u) << f.bit);
    }
    for (int i = 0; i < f.width; ++i)
        image[at + f.offset + i] = char(quint8(value >> (8 * i)));
}

const ImageField *named(std::span<const ImageField> fields, const char *name) {
    for (const ImageField &f : fields)
        if (f.name && std::strcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

QList<int> uncovered(std::span<const ImageField> fields, int recordBytes) {
    QList<bool> covered(recordBytes, false);
    for (const ImageField &f : fields)
        for (int i = 0; i < f.width; ++i)
            covered[f.offset + i] = true;
    QList<int> free;
    for (int i = 0; i < recordBytes; ++i)
        if (!covered[i])
            free << i;
    return free;
}

QString describe(const ImageField &f) {
    return f.name ? QStringLiteral("%1 at %2").arg(QLatin1String(f.name)).arg(f.offset)
                  : QStringLiteral("offset %1").arg(f.offset);
}

} // namespace ImageFields
