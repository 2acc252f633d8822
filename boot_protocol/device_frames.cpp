#include "boot_protocol/device_frames.h"

#include "boot_protocol/hex_digits.h"
#include "boot_protocol/host_frames.h"

namespace boot {

using detail::appendHex;
using detail::hexValue;

static quint32 readHex(QByteArrayView s, int from, int width) {
    quint32 v = 0;
    for (int i = from; i < from + width; ++i)
        v = v * 16 + quint32(hexValue(s[i]));
    return v;
}

Parsed_Frame parseFrame(QByteArrayView frame) {
    Parsed_Frame p;
    const qsizetype n = frame.size();
    if (n == 0 || frame[n - 1] != '\r') {
        p.error = Frame_Error::No_CR;
        return p;
    }
    for (qsizetype i = 0; i < n - 1; ++i) {
        if (hexValue(frame[i]) < 0) {
            p.error = Frame_Error::Bad_Digit;
            return p;
        }
    }
    if (n < Command_Frame_Len) {
        p.error = Frame_Error::Bad_Length;
        return p;
    }
    Device_Frame &f = p.frame;
    f.area = quint8(readHex(frame, 0, 2));
    f.address = readHex(frame, 2, 6);
    f.command = quint8(readHex(frame, 8, 2));
    f.length = quint16(readHex(frame, 10, 4));
    switch (f.command) {
    case Cmd_Read:
    case Cmd_Erase:
        if (n != Command_Frame_Len)
            p.error = Frame_Error::Bad_Length;
        return p;
    case Cmd_Write:
        break;
    default:
        p.error = Frame_Error::Unknown_Command;
        return p;
    }
    if (n != writeFrameLen(f.length)) {
        p.error = Frame_Error::Bad_Length;
        return p;
    }
    f.data.resize(f.length);
    quint8 x = 0;
    for (int i = 0; i < f.length; ++i) {
        const quint8 b = quint8(readHex(frame, 14 + 2 * i, 2));
        f.data[i] = char(b);
        x ^= b;
    }
    if (readHex(frame, 14 + 2 * f.length, 2) != x)
        p.error = Frame_Error::Bad_Checksum;
    return p;
}

QByteArray encodeDataReply(QByteArrayView data) {
    QByteArray reply(2 * data.size() + 2, Qt::Uninitialized);
    char *out = reply.data();
    for (char c : data)
        appendHex(out, quint8(c), 2);
    appendHex(out, xorChecksum(data), 2);
    return reply;
}

static QByteArray shortReply(quint8 command, const char *word, Line_End end) {
    QByteArray r(2, Qt::Uninitialized);
    char *out = r.data();
    appendHex(out, command, 2);
    r += ' ';
    r += word;
    if (end != Line_End::None)
        r += '\r';
    if (end == Line_End::CR_LF)
        r += '\n';
    return r;
}

QByteArray encodeAcknowledgement(quint8 command, Line_End end) {
    return shortReply(command, "O.K.", end);
}

QByteArray encodeNegative(quint8 command, Line_End end) {
    return shortReply(command, "ERR!", end);
}

const char *frameErrorText(Frame_Error e) {
    switch (e) {
    case Frame_Error::None:
        return "good";
    case Frame_Error::No_CR:
        return "no carriage return";
    case Frame_Error::Bad_Digit:
        return "not a hex digit";
    case Frame_Error::Bad_Length:
        return "bad length";
    case Frame_Error::Unknown_Command:
        return "unknown command";
    case Frame_Error::Bad_Checksum:
        return "bad checksum";
    }
    return "?";
}

} // namespace boot
