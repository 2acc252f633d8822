#pragma once

#include <QString>

namespace tcp48260 {

// A strictly numeric IPv4 address: four groups of decimal digits, each 0 .. 255, nothing else.
// Leading zeros are decimal (010 is ten), never octal. No name is ever resolved.
bool parseNumericIPv4(const QString &text, quint32 &address);
// The address as four decimal groups without leading zeros, e.g. "10.0.4.21".
QString numericIPv4Text(quint32 address);

} // namespace tcp48260
