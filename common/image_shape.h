#pragma once

#include "common/device_profile.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// The outer shape of the two images, which tells them apart without reading their fields: what
// the updaters look at before sending an image over a link, and where the recovery begins. The
// fields inside are the configurator's layout tables.
namespace ImageShape {

// bank2.bin: a fixed size, with the byte sum of everything before the checksum stored in it.
inline constexpr int Bank2Bytes = 2560;
inline constexpr int Bank2ChecksumAt = 2044;

// bank.bin: three offsets (receive table, transmit table, general block), rows of three bytes,
// then the general block when the image was built with ParGen.xml.
inline constexpr int BankHeaderBytes = 12;
inline constexpr int BankRowBytes = 3;
inline constexpr int BankGeneralBlockBytes = 21;

// True when every byte from `from` on is erased (0xFF), as the memory after an image reads back.
bool erasedFrom(QByteArrayView bytes, qsizetype from);

// The byte sum bank2.bin stores at Bank2ChecksumAt, over the bytes before it, modulo 2^32.
quint32 bank2Checksum(QByteArrayView bytes);
// At least Bank2Bytes long, and the stored checksum is the sum of the bytes before it.
bool bank2ChecksumHolds(QByteArrayView bytes);

struct BankOffsets {
    quint32 receive = 0;
    quint32 transmit = 0;
    quint32 general = 0;
    int receiveRows() const { return int(transmit - receive) / BankRowBytes; }
    int transmitRows() const { return int(general - transmit) / BankRowBytes; }
};
// The three offsets of a bank.bin when they fit one of this length: the receive table right after
// the header, the tables in order, whole rows, the general block within the bytes. Nothing when
// the bytes are too short for a header or the offsets do not fit.
std::optional<BankOffsets> bankOffsets(QByteArrayView bytes);

// What follows a bank.bin's tables.
enum class GeneralBlock {
    Present, // a whole block whose bytes are not all erased
    Absent,  // nothing, or erased bytes only: built without ParGen.xml
    Neither  // bytes that are no block and not erased either
};
GeneralBlock bankGeneralBlock(QByteArrayView bytes, const BankOffsets &offsets);

// Which of the two images the bytes are by their shape, as a file or as a memory read back
// (erased bytes may follow the image); nothing when they have the shape of neither.
std::optional<DeviceProfiles::Image> shapeOf(QByteArrayView bytes);

} // namespace ImageShape
