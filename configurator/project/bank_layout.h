#pragma once

#include "common/image_shape.h"
#include "project/image_field.h"
#include "project/pargen_file.h"

// bank.bin, the configuration image: three offsets, the receive rows, the transmit rows, then the
// general block when ParGen.xml exists. No fallbacks: a value the image needs and the files do not
// give stops the build.
namespace BankLayout {

using C = ImageField::Conversion;

// The header: where the receive table, the transmit table and the general block begin.
inline constexpr int HeaderBytes = ImageShape::BankHeaderBytes;
inline constexpr ImageField ReceiveTableAt{0, 4, "receive table offset"};
inline constexpr ImageField TransmitTableAt{4, 4, "transmit table offset"};
inline constexpr ImageField GeneralBlockAt{8, 4, "general block offset"};

// One PDO row, the same in both tables.
inline constexpr int RowBytes = ImageShape::BankRowBytes;
inline constexpr ImageField Row[] = {
    {0, 2, "COB-ID", PdoValue::CobId, C::Number},
    {2, 1, "Dimension", PdoValue::Dimension, C::Number},
};

// The general block: each number as stored in ParGen.xml, then the tables' row counts.
inline constexpr ImageField GeneralBlock[] = {
    {0, 1, "CAN_ID", ParGen::CAN_ID, C::Number},
    {1, 1, "CAN_BR", ParGen::CAN_BR, C::Number},
    {2, 1, "CAN_Start", ParGen::CAN_Start, C::Number},
    {3, 1, "CAN_NetStart", ParGen::CAN_NetStart, C::Number},
    {4, 2, "CAN_NS_Delay", ParGen::CAN_NS_Delay, C::Number},
    {6, 2, "CAN_TO", ParGen::CAN_TO, C::Number},
    {8, 1, "ETH_IP1", ParGen::ETH_IP1, C::Number},
    {9, 1, "ETH_IP2", ParGen::ETH_IP2, C::Number},
    {10, 1, "ETH_IP3", ParGen::ETH_IP3, C::Number},
    {11, 1, "ETH_IP4", ParGen::ETH_IP4, C::Number},
    {12, 1, "ETH_SM1", ParGen::ETH_SM1, C::Number},
    {13, 1, "ETH_SM2", ParGen::ETH_SM2, C::Number},
    {14, 1, "ETH_SM3", ParGen::ETH_SM3, C::Number},
    {15, 1, "ETH_SM4", ParGen::ETH_SM4, C::Number},
    {16, 2, "ETH_Port", ParGen::ETH_Port, C::Number},
    {18, 1, "ETH_Proto", ParGen::ETH_Proto, C::Number},
    {19, 1, "nR", -1, C::ReceiveRows},
    {20, 1, "nT", -1, C::TransmitRows},
};
inline constexpr int GeneralBlockBytes = ImageShape::BankGeneralBlockBytes;

// The most rows a table may have: the counts are a byte each.
inline constexpr int MaxRows = 255;

// The field of the general block made from the element, or nullptr.
constexpr const ImageField *generalField(int element) {
    for (const ImageField &f : GeneralBlock)
        if (f.source == element && f.conversion == C::Number)
            return &f;
    return nullptr;
}

} // namespace BankLayout
