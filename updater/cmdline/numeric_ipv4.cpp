/*
 * Converts between dotted IPv4 text and one 32-bit number whose highest byte is the first group.
 */
#include "updater/cmdline/numeric_ipv4.h"

#include <QStringList>

namespace tcp48260 {

bool parseNumericIPv4(const QString &text, quint32 &address) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 out = 0;
    for (const QString &p : parts) {
        if (p.isEmpty())
            return false;
        int v = 0;
        for (QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            v = v * 10 + (c.unicode() - '0');
            // Checked after each digit, so v never passes 2559 and a long run of digits cannot
            // overflow.
            if (v > 255)
                return false;
        }
        if (v > 255)
            return false;
        out = (out << 8) | quint32(v);
    }
    // Written only on success; after a refusal the caller's value is unchanged.
    address = out;
    return true;
}

QString numericIPv4Text(quint32 address) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

} // namespace tcp48260
