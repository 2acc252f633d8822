#pragma once

#include "boot_protocol/boot_protocol.h"

#include <QByteArray>
#include <QByteArrayView>

// The updater's side of the boot-loader protocol: frames it sends, replies it judges.
// Pure functions; no port, no state.
//
//   port.write(boot::encodeReadCommand(boot::AreaProgram, 0x04000));  // "00004000030080\r"
//   boot::DataReply r = boot::decodeDataReply(receivedBytes);
//   if (r.good) file.write(r.data);                                      // always 128 bytes
//   port.write(boot::encodeWriteFrame(area, addr, block128));            // 273 bytes
//   bool ok = boot::isAcknowledgement(receivedBytes);
namespace boot {

// XOR of the bytes, start value 0.
quint8 xorChecksum(QByteArrayView data);

// The 15-byte command frame: area, address (low 24 bits), command, length, CR.
QByteArray encodeCommand(quint8 area, quint32 address, quint8 command, quint16 length);
// Read of one block: command 03, length 0080.
QByteArray encodeReadCommand(quint8 area, quint32 address);
// Erase of the external memory: "01000000040000" + CR.
QByteArray encodeEraseCommand();

// Write frame: header with command 02 and N = data.size(), the data as digits, XOR, CR.
// The link always passes one block of blockSize bytes (a short last block padded with 0x00),
// which makes blockWriteFrameLen bytes.
QByteArray encodeWriteFrame(quint8 area, quint32 address, QByteArrayView data);

struct DataReply {
    bool good = false; // exactly blockSize bytes decoded and their XOR equals the checksum
    QByteArray data;   // the bytes decoded (never more than blockSize); use only when good
};

// Judges everything received for one read: all characters but the last two are data, where
// anything other than '0'-'9' and 'A'-'F' is skipped; the last two are the checksum.
// A reply is good only with exactly 2 * blockSize data digits and a matching checksum; more
// digits than that make it bad rather than overflow the block.
DataReply decodeDataReply(QByteArrayView reply);

// True when characters 3 to 6 of the reply are "O.K."; the first three are not examined.
bool isAcknowledgement(QByteArrayView reply);

} // namespace boot
