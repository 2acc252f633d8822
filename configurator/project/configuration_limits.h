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
} // namespace ConfigurationLimits
