#pragma once

#include <QtGlobal>

// The limits the device puts on a configuration. The editors, the check, the image builders and
// the data-sheet import all read them from here.
namespace ConfigurationLimits {
inline constexpr qint32 CobIdMin = 0x181;
inline constexpr qint32 CobIdMax = 0x57F;
inline constexpr qint32 DimensionMin = 1;
inline constexpr qint32 DimensionMax = 8;
inline constexpr qint32 TimeMin = 0;
inline constexpr qint32 TimeMax = 100000000;
inline constexpr int NodeIdMin = 1;
inline constexpr int NodeIdMax = 127;

// The device generation whose converter has the Dip-Switch, the larger tables and the timing
// columns; it is updated over Ethernet with bank2.bin. Every other value means the older device,
// updated over the serial line with bank.bin.
inline constexpr int DipSwitchGeneration = 1;

// Data rows of a PDO table: what the device of that generation holds.
constexpr int pdoTableRows(int generation) {
    return generation == DipSwitchGeneration ? 16 : 10;
}
} // namespace ConfigurationLimits
