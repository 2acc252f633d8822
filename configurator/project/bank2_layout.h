#pragma once

#include "common/image_shape.h"
#include "project/image_field.h"
#include "project/pargen_file.h"
#include "project/pdo_row.h"

// bank2.bin, the device parameter image: the record Dev_Param, zeros, the byte sum of all that,
// then 32 receive and 32 transmit PDO_Entry records. Bytes no field covers are zero. Each field
// from ParGen.xml has the value it holds without the file and its own fallbacks.
namespace Bank2Layout {

using C = ImageField::Conversion;

inline constexpr int ParamBytes = 268;
inline constexpr int ChecksumOffset = ImageShape::Bank2ChecksumAt;
inline constexpr int ReceiveTable = 2048;
inline constexpr int TransmitTable = 2304;
inline constexpr int TableEntries = 32;
inline constexpr int EntryBytes = 8;
inline constexpr int ImageSize = ImageShape::Bank2Bytes;
// The sum of the bytes before it, each 0 to 255, modulo 2^32; the tables are not covered.
inline constexpr ImageField Checksum{ChecksumOffset, 4, "checksum"};

inline constexpr ImageField Dev_Param[] = {
    {0, 4, "Can_Bit_Rate", ParGen::CAN_BR, C::BitRate, 250000, 8, 8},
    {12, 4, nullptr, -1, C::Constant, 9600},
    {16, 2, nullptr, -1, C::Constant, 8},
    {40, 1, "Ip_Address", ParGen::ETH_IP1, C::Number, 192, 192, 192},
    {41, 1, "Ip_Address", ParGen::ETH_IP2, C::Number, 168, 168, 168},
    {42, 1, "Ip_Address", ParGen::ETH_IP3, C::Number, 0, 0, 0},
    {43, 1, "Ip_Address", ParGen::ETH_IP4, C::Number, 10, 5, 5},
    {44, 1, "Subnet_Mask", ParGen::ETH_SM1, C::Number, 255, 255, 255},
    {45, 1, "Subnet_Mask", ParGen::ETH_SM2, C::Number, 255, 255, 255},
    {46, 1, "Subnet_Mask", ParGen::ETH_SM3, C::Number, 255, 255, 255},
    {47, 1, "Subnet_Mask", ParGen::ETH_SM4, C::Number, 0, 255, 0},
    {48, 1, "Gateway", ParGen::ETH_GAT1, C::Number, 255, 192, 192, 0, ParGen::EN_GAT},
    {49, 1, "Gateway", ParGen::ETH_GAT2, C::Number, 255, 168, 168, 0, ParGen::EN_GAT},
    {50, 1, "Gateway", ParGen::ETH_GAT3, C::Number, 255, 0, 0, 0, ParGen::EN_GAT},
    {51, 1, "Gateway", ParGen::ETH_GAT4, C::Number, 255, 1, 1, 0, ParGen::EN_GAT},
    {52, 2, nullptr, -1, C::Constant, 10000},
    {54, 2, "Data_Port", ParGen::ETH_Port, C::Number, 0, 10001, 10001},
    {56, 2, "Data_Port_Copy", ParGen::ETH_Port, C::Number, 0, 10001, 10001},
    {60, 4, nullptr, -1, C::Constant, 9600},
    {64, 2, nullptr, -1, C::Constant, 8},
    {156, 4, "Node_Id", ParGen::CAN_ID, C::Number, 10, 10, 10},
    {160, 4, "Start_Flags", ParGen::CAN_Start, C::Flag, 0, 0, 0, 0},
    {160, 4, "Start_Flags", ParGen::CAN_NetStart, C::Flag, 0, 0, 0, 1},
    {164, 4, "Net_Start_Delay_Ms", ParGen::CAN_NS_Delay, C::Thousandfold, 0, 10, 10},
    {168, 4, "Sdo_Timeout", ParGen::CAN_TO, C::Number, 10000, 10000, 10000},
    {172, 4, nullptr, -1, C::Constant, 1},
    {176, 4, nullptr, -1, C::Constant, 2},
    {180, 4, nullptr, -1, C::Constant, 3},
    {196, 4, "Rpdo_Count", -1, C::ReceiveRows},
    {204, 4, "Tpdo_Count", -1, C::TransmitRows},
    // 0x68000 plus where the two tables begin in this image.
    {240, 4, "Rpdo_Table_Pos", -1, C::Constant, 0x68000 + ReceiveTable},
    {248, 4, "Tpdo_Table_Pos", -1, C::Constant, 0x68000 + TransmitTable},
    {264, 4, "Eth_Protocol", ParGen::ETH_Proto, C::Number, 0, 0, 0},
};

// PDO_Entry of each table; the last byte, Spare, is zero. Only the Cob-ID's fallback differs.
inline constexpr ImageField ReceiveEntry[] = {
    {0, 4, "Time_Value", PdoValue::Time, C::Number, 0, 0, 0},
    {4, 2, "Cob_Id", PdoValue::CobId, C::Number, 0, 385, 385},
    {6, 1, "Data_Length", PdoValue::Dimension, C::Number, 0, 8, 8},
};
inline constexpr ImageField TransmitEntry[] = {
    {0, 4, "Time_Value", PdoValue::Time, C::Number, 0, 0, 0},
    {4, 2, "Cob_Id", PdoValue::CobId, C::Number, 0, 513, 513},
    {6, 1, "Data_Length", PdoValue::Dimension, C::Number, 0, 8, 8},
};

constexpr std::span<const ImageField> entry(PdoTable table) {
    return table == PdoTable::Receive ? std::span<const ImageField>(ReceiveEntry)
                                      : std::span<const ImageField>(TransmitEntry);
}
constexpr int tableAt(PdoTable table) {
    return table == PdoTable::Receive ? ReceiveTable : TransmitTable;
}

} // namespace Bank2Layout
