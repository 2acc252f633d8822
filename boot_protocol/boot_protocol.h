#pragma once

#include <QtGlobal>

// Constants of the device's boot-loader protocol, shared by the updaters and the simulator.
//
// All traffic is ASCII: fields travel as upper-case hexadecimal digits, most significant first.
// Host -> device: a command frame (read, erase) or a write frame, each ending with CR.
// Device -> host: a data reply (256 data digits + 2 checksum digits, nothing after) for a read,
// a short text for a write or an erase, positive when its characters 3 to 6 are "O.K.".
namespace boot {

constexpr int Block_Size = 128;           // data bytes per read or write
constexpr int Command_Frame_Len = 15;     // area 2 + address 6 + command 2 + length 4 + CR
constexpr int Write_Frame_Len = 273;      // 2 * Block_Size + 17
constexpr int Data_Reply_Len = 258;       // 2 * Block_Size data digits + 2 checksum digits
constexpr int Max_Ack_Len = 256;          // an acknowledgement longer than this is not one
constexpr quint32 Max_Address = 0xFFFFFF; // six digits

// Frame length for a write of n data bytes.
constexpr int writeFrameLen(int n) {
    return 2 * n + 17;
}

enum Area : quint8 {
    Area_Program = 0,
    Area_External = 1,
};

enum Command : quint8 {
    Cmd_Write = 0x02,
    Cmd_Read = 0x03,
    Cmd_Erase = 0x04,
};

// Request codes of the link's State; the manual panel shows the numbers, so they are fixed.
enum Request : qint32 {
    Req_Idle = 0,
    Req_Erase = 4,
    Req_Read = 5,
    Req_Write = 6,
    Req_Reset = 7,
};

// A memory range: byte addresses inside one area, end inclusive.
struct Mem_Range {
    quint8 area;
    quint32 start;
    quint32 end;
    constexpr quint32 bytes() const { return end - start + 1; }
    constexpr quint32 blocks() const { return bytes() / Block_Size; }
};

constexpr Mem_Range Firmware_Range{Area_Program, 0x04000, 0x23FFF};
constexpr Mem_Range Project_Range{Area_Program, 0x24000, 0x27FFF};
constexpr Mem_Range PG_Range{Area_External, 0x00000, 0x0FFFF};
constexpr Mem_Range Var_Range{Area_External, 0x10000, 0x1FFFF};

} // namespace boot
