#pragma once

#include <QString>

namespace ip_address {

// Reads a dotted text as four parts; true only when each part is a whole number in 0 .. 255.
// Blanks and control characters around the text and around each part are dropped; a fourth part
// holding further dots is not a number.
bool Valid_IP(const QString &IP, QString &ip1, QString &ip2, QString &ip3, QString &ip4);

} // namespace ip_address
