/*
 * Builds the frames the updater sends and judges the replies it gets. Both encoders allocate the
 * exact frame length uninitialised, let writeHeader fill the first 14 characters and go on from
 * the pointer it returns, so the length constants and the digits written must agree. Decoding is
 * tolerant of stray characters among the data but strict about the digit count and checksum.
 */
#include "boot_protocol/host_frames.h"

#include "boot_protocol/hex_digits.h"

namespace boot {

using detail::appendHex;
using detail::hexValue;

quint8 xorChecksum(QByteArrayView data) {
    quint8 x = 0;
    for (char c : data)
        x ^= quint8(c);
    return x;
}

static char *writeHeader(char *out, quint8 area, quint32 address, quint8 command, quint16 length) {
    appendHex(out, area, 2);
    appendHex(out, address & maxAddress, 6);
    appendHex(out, command, 2);
    appendHex(out, length, 4);
    return out;
}

QByteArray encodeCommand(quint8 area, quint32 address, quint8 command, quint16 length) {
    QByteArray frame(commandFrameLen, Qt::Uninitialized);
    char *out = writeHeader(frame.data(), area, address, command, length);
    *out = '\r';
    return frame;
}

QByteArray encodeReadCommand(quint8 area, quint32 address) {
    return encodeCommand(area, address, CmdRead, blockSize);
}

QByteArray encodeEraseCommand() {
    return encodeCommand(AreaExternal, 0, CmdErase, 0);
}

QByteArray encodeWriteFrame(quint8 area, quint32 address, QByteArrayView data) {
    const int n = int(qMin<qsizetype>(data.size(), 0xFFFF));
    // For 128 bytes this is 14 header digits, 256 data digits, 2 checksum digits and the CR: 273.
    QByteArray frame(writeFrameLen(n), Qt::Uninitialized);
    char *out = writeHeader(frame.data(), area, address, CmdWrite, quint16(n));
    quint8 x = 0;
    for (int i = 0; i < n; ++i) {
        const quint8 b = quint8(data[i]);
        x ^= b;
        appendHex(out, b, 2);
    }
    appendHex(out, x, 2);
    *out = '\r';
    return frame;
}

DataReply decodeDataReply(QByteArrayView reply) {
    DataReply r;
    if (reply.size() < 2)
        return r;
    r.data.reserve(blockSize);
    const qsizetype end = reply.size() - 2;
    int digits = 0;
    int high = 0;
    quint8 x = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const int v = hexValue(reply[i]);
        // A skipped character does not count as a digit, so a line break inside the data cannot
        // shift the pairing of high and low digits.
        if (v < 0)
            continue;
        ++digits;
        if (digits > 2 * blockSize)
            return r; // too many digits: bad, and nothing beyond one block is kept
        if (digits % 2 == 1) {
            high = v;
        } else {
            const quint8 b = quint8(high * 16 + v);
            x ^= b;
            r.data.append(char(b));
        }
    }
    // Nothing is skipped here: a reply with a CR after its checksum has that CR taken as the low
    // digit and is bad.
    const int hi = hexValue(reply[end]);
    const int lo = hexValue(reply[end + 1]);
    r.good = digits == 2 * blockSize && hi >= 0 && lo >= 0 && quint8(hi * 16 + lo) == x;
    return r;
}

bool isAcknowledgement(QByteArrayView reply) {
    // The size test must come first, because sliced requires its range to exist; "02 O.K." just
    // passes with 7 characters.
    return reply.size() >= ackJudgedLen && reply.sliced(3, 4) == QByteArrayView("O.K.");
}

} // namespace boot
