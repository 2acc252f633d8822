#pragma once

#include "boot_protocol/boot_protocol.h"

#include <QByteArray>
#include <QByteArrayView>

// The device's side of the boot-loader protocol: it judges the frames the updater sends and
// builds the replies. The simulator uses these, so both ends share one codec.
//
//   boot::ParsedFrame p = boot::parseFrame(line);      // line includes its CR
//   if (p.error != boot::FrameError::None) send(boot::encodeNegative(p.frame.command));
//   else if (p.frame.command == boot::CmdRead) send(boot::encodeDataReply(block));
//   else send(boot::encodeAcknowledgement(p.frame.command));
namespace boot {

enum class FrameError {
    None,
    NoCR,           // the last byte is not a carriage return
    BadDigit,       // a character before the CR is not '0'-'9' or 'A'-'F'
    BadLength,      // too short for a header, or not the length its command and count imply
    UnknownCommand, // not 02, 03 or 04
    BadChecksum,    // a write frame whose XOR does not match its data
};

struct DeviceFrame {
    quint8 area = 0;
    quint32 address = 0;
    quint8 command = 0;
    quint16 length = 0; // data byte count of the header
    QByteArray data;    // the data of a write frame
};

struct ParsedFrame {
    FrameError error = FrameError::None;
    DeviceFrame frame; // header fields are filled as far as they could be read
};

// Checks one received frame, CR included: a read or erase is exactly commandFrameLen bytes,
// a write writeFrameLen(length) bytes with a matching XOR. No semantic checks (area, range).
ParsedFrame parseFrame(QByteArrayView frame);

enum class LineEnd { CR, CR_LF, None };

// Data reply: each byte as two digits, then the two XOR digits, nothing after.
QByteArray encodeDataReply(QByteArrayView data);

// Positive reply: the command's two digits, a blank, "O.K." (characters 3 to 6), line end.
QByteArray encodeAcknowledgement(quint8 command, LineEnd end = LineEnd::CR);
// Negative reply, as short as the positive one, with "ERR!" where "O.K." would be.
QByteArray encodeNegative(quint8 command, LineEnd end = LineEnd::CR);

const char *frameErrorText(FrameError e);

} // namespace boot
