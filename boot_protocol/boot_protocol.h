#pragma once

#include <QtGlobal>

// Constants of the device's boot-loader protocol, shared by the updaters and the simulator.
//
// All traffic is ASCII: fields travel as upper-case hexadecimal digits, most significant first.
// Host -> device: a command frame (read, erase) or a write frame, each ending with CR.
// Device -> host: a data reply (256 data digits + 2 checksum digits, nothing after) for a read,
// a short text for a write or an erase, positive when its characters 3 to 6 are "O.K.".
namespace boot {

constexpr int blockSize = 128;           // data bytes per read or write
constexpr int commandFrameLen = 15;      // area 2 + address 6 + command 2 + length 4 + CR
constexpr int blockWriteFrameLen = 273;  // 2 * blockSize + 17
constexpr int dataReplyLen = 258;        // 2 * blockSize data digits + 2 checksum digits
constexpr int maxAckLen = 256;           // an acknowledgement longer than this is not one
constexpr int ackJudgedLen = 7;          // characters an acknowledgement is judged on
constexpr quint32 maxAddress = 0xFFFFFF; // six digits

// Frame length for a write of n data bytes.
constexpr int writeFrameLen(int n) {
    return 2 * n + 17;
}

enum Area : quint8 {
    AreaProgram = 0,
    AreaExternal = 1,
};

enum Command : quint8 {
    CmdWrite = 0x02,
    CmdRead = 0x03,
    CmdErase = 0x04,
};

// Request codes of the link's State; the manual panel shows the numbers, so they are fixed.
enum Request : qint32 {
    ReqIdle = 0,
    ReqErase = 4,
    ReqRead = 5,
    ReqWrite = 6,
    ReqReset = 7,
};

// A memory range: byte addresses inside one area, end inclusive.
struct MemRange {
    quint8 area;
    quint32 start;
    quint32 end;
    constexpr quint32 bytes() const { return end - start + 1; }
    constexpr quint32 blocks() const { return bytes() / blockSize; }
};

constexpr MemRange firmwareRange{AreaProgram, 0x04000, 0x23FFF};
constexpr MemRange projectRange{AreaProgram, 0x24000, 0x27FFF};
constexpr MemRange PG_Range{AreaExternal, 0x00000, 0x0FFFF};
constexpr MemRange varRange{AreaExternal, 0x10000, 0x1FFFF};

} // namespace boot
