#include "common/image_shape.h"

namespace ImageShape {

namespace {

quint32 readWord(QByteArrayView b, qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

} // namespace

bool erasedFrom(QByteArrayView bytes, qsizetype from) {
    for (qsizetype i = qMax<qsizetype>(from, 0); i < bytes.size(); ++i)
        if (quint8(bytes[i]) != 0xFF)
            return false;
    return true;
}

quint32 bank2Checksum(QByteArrayView bytes) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < Bank2ChecksumAt && i < bytes.size(); ++i)
        sum += quint8(bytes[i]);
    return sum;
}

bool bank2ChecksumHolds(QByteArrayView bytes) {
    return bytes.size() >= Bank2Bytes && readWord(bytes, Bank2ChecksumAt) == bank2Checksum(bytes);
}

std::optional<BankOffsets> bankOffsets(QByteArrayView bytes) {
    if (bytes.size() < BankHeaderBytes)
        return std::nullopt;
    const BankOffsets o{readWord(bytes, 0), readWord(bytes, 4), readWord(bytes, 8)};
    if (o.receive != quint32(BankHeaderBytes) || o.transmit < o.receive || o.general < o.transmit ||
        (o.transmit - o.receive) % BankRowBytes || (o.general - o.transmit) % BankRowBytes ||
        o.general > quint64(bytes.size()))
        return std::nullopt;
    return o;
}

GeneralBlock bankGeneralBlock(QByteArrayView bytes, const BankOffsets &offsets) {
    const qsizetype at = offsets.general;
    if (bytes.size() - at >= BankGeneralBlockBytes && !erasedFrom(bytes.first(at + BankGeneralBlockBytes), at))
        return GeneralBlock::Present;
    return erasedFrom(bytes, at) ? GeneralBlock::Absent : GeneralBlock::Neither;
}

std::optional<DeviceProfiles::Image> shapeOf(QByteArrayView bytes) {
    if (bytes.isEmpty() || erasedFrom(bytes, 0))
        return std::nullopt;
    if (erasedFrom(bytes, Bank2Bytes) && bank2ChecksumHolds(bytes))
        return DeviceProfiles::Image::DeviceParameter;
    const std::optional<BankOffsets> offsets = bankOffsets(bytes);
    if (!offsets)
        return std::nullopt;
    switch (bankGeneralBlock(bytes, *offsets)) {
    case GeneralBlock::Absent:
        return DeviceProfiles::Image::Configuration;
    case GeneralBlock::Present:
        if (erasedFrom(bytes, qsizetype(offsets->general) + BankGeneralBlockBytes))
            return DeviceProfiles::Image::Configuration;
        break;
    case GeneralBlock::Neither:
        break;
    }
    return std::nullopt;
}

} // namespace ImageShape
