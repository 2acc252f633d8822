#pragma once

#include <QString>
#include <QStringView>

// The one reading of an IPv4 address and a TCP port in all our programs. A plant list or a
// command line written for one program must reach the same device through another, so there is
// only one spelling of each: an address is four decimal parts 0 .. 255 and a port a decimal
// 1 .. 65535, with no sign, blank or leading zero ("0" itself is a part). No name is resolved.
bool parseNumericIPv4(QStringView text, quint32 &address);
// The address as parseNumericIPv4 reads it, e.g. "10.0.4.21".
QString numericIPv4Text(quint32 address);
bool parseTcpPort(QStringView text, quint16 &port);
