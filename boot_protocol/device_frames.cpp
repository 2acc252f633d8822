/*
 * Turns the characters a host sends into a checked frame, and builds the replies the device sends
 * back. Parsing works in stages, from line end through digits and lengths to the checksum, and the
 * first stage that fails names the error. Replies are built separately as upper-case hex data or a
 * short text, and nothing is kept between calls.
 */
#include "boot_protocol/device_frames.h"

#include "boot_protocol/hex_digits.h"
#include "boot_protocol/host_frames.h"

namespace boot {

using detail::appendHex;
using detail::hexValue;

// Expects digits that parseFrame has already checked and a range inside the frame: hexValue is
// negative for other characters, which would wrap in the unsigned sum.
static quint32 readHex(QByteArrayView s, int from, int width) {
    quint32 v = 0;
    for (int i = from; i < from + width; ++i)
        v = v * 16 + quint32(hexValue(s[i]));
    return v;
}

ParsedFrame parseFrame(QByteArrayView frame) {
    ParsedFrame p;
    const qsizetype n = frame.size();
    if (n == 0 || frame[n - 1] != '\r') {
        p.error = FrameError::NoCR;
        return p;
    }
    // Runs before any field is read, since readHex does not check digits. It also means a short
    // frame with a bad digit is reported as BadDigit, not BadLength.
    for (qsizetype i = 0; i < n - 1; ++i) {
        if (hexValue(frame[i]) < 0) {
            p.error = FrameError::BadDigit;
            return p;
        }
    }
    if (n < commandFrameLen) {
        p.error = FrameError::BadLength;
        return p;
    }
    DeviceFrame &f = p.frame;
    f.area = quint8(readHex(frame, 0, 2));
    f.address = readHex(frame, 2, 6);
    f.command = quint8(readHex(frame, 8, 2));
    f.length = quint16(readHex(frame, 10, 4));
    switch (f.command) {
    case CmdRead:
    case CmdErase:
        // The header fields are already filled in, so the caller can see them even when an error
        // is returned.
        if (n != commandFrameLen)
            p.error = FrameError::BadLength;
        return p;
    case CmdWrite:
        break;
    default:
        p.error = FrameError::UnknownCommand;
        return p;
    }
    // 14 header digits, two per data byte, two for the checksum and the CR: length 128 needs 273.
    // This match also keeps the reads below inside the frame.
    if (n != writeFrameLen(f.length)) {
        p.error = FrameError::BadLength;
        return p;
    }
    f.data.resize(f.length);
    quint8 x = 0;
    for (int i = 0; i < f.length; ++i) {
        const quint8 b = quint8(readHex(frame, 14 + 2 * i, 2));
        f.data[i] = char(b);
        x ^= b;
    }
    // The checksum is the XOR of the data bytes alone, without the header. On a mismatch the
    // decoded data stays in the frame beside the error.
    if (readHex(frame, 14 + 2 * f.length, 2) != x)
        p.error = FrameError::BadChecksum;
    return p;
}

QByteArray encodeDataReply(QByteArrayView data) {
    // Two digits per byte and two for the checksum, so 128 bytes give 258. The buffer starts
    // uninitialised and the appendHex calls fill it completely.
    QByteArray reply(2 * data.size() + 2, Qt::Uninitialized);
    char *out = reply.data();
    for (char c : data)
        appendHex(out, quint8(c), 2);
    appendHex(out, xorChecksum(data), 2);
    return reply;
}

// Two command digits and a space put the four-letter word at characters 3 to 6, counted from 0, as
// in "02 O.K.", where the host looks for it.
static QByteArray shortReply(quint8 command, const char *word, LineEnd end) {
    QByteArray r(2, Qt::Uninitialized);
    char *out = r.data();
    appendHex(out, command, 2);
    r += ' ';
    r += word;
    if (end != LineEnd::None)
        r += '\r';
    if (end == LineEnd::CR_LF)
        r += '\n';
    return r;
}

QByteArray encodeAcknowledgement(quint8 command, LineEnd end) {
    return shortReply(command, "O.K.", end);
}

QByteArray encodeNegative(quint8 command, LineEnd end) {
    return shortReply(command, "ERR!", end);
}

const char *frameErrorText(FrameError e) {
    switch (e) {
    case FrameError::None:
        return "good";
    case FrameError::NoCR:
        return "no carriage return";
    case FrameError::BadDigit:
        return "not a hex digit";
    case FrameError::BadLength:
        return "bad length";
    case FrameError::UnknownCommand:
        return "unknown command";
    case FrameError::BadChecksum:
        return "bad checksum";
    }
    // Reached only by a value outside the enumeration; leaving default out of the switch lets the
    // compiler warn when a new error has no text.
    return "?";
}

} // namespace boot
