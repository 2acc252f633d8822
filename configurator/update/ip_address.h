#pragma once

#include <QString>

namespace ip_address {

// Reads a dotted text as four parts; true only when each part is a whole number in 0 .. 255.
// Blanks and control characters around the text and around each part are dropped; a fourth part
// holding further dots is not a number.
bool Valid_IP(const QString &IP, QString &ip1, QString &ip2, QString &ip3, QString &ip4);

// A strictly numeric IPv4 address: four groups of decimal digits, each 0 .. 255, nothing else.
// Leading zeros are decimal (010 is ten), never octal. No name is ever resolved.
bool Parse_Numeric_IPv4(const QString &text, quint32 &address);

} // namespace ip_address
