#pragma once

#include <QString>

namespace tcp48260 {

// A strictly numeric IPv4 address: four groups of decimal digits, each 0 .. 255, nothing else.
// Leading zeros are decimal (010 is ten), never octal. No name is ever resolved.
bool parseNumericIPv4(const QString &text, quint32 &address);

} // namespace tcp48260
