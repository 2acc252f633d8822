/*
 * Reads addresses and ports through one strict decimal parser and writes addresses back in the
 * same form. An output argument is set only after the whole text has passed, so a refused text
 * leaves the caller's value as it was.
 */
#include "common/numeric_ipv4.h"

namespace {

// Decimal digits only, no leading zero but "0" itself, at most `highest`.
bool parseDecimal(QStringView text, uint highest, uint &value) {
    if (text.isEmpty() || (text.size() > 1 && text.front() == u'0'))
        return false;
    uint v = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + uint(c.unicode() - u'0');
        // Checked after each digit, so v cannot wrap: with 65535 as the limit it never passes
        // 655359.
        if (v > highest)
            return false;
    }
    value = v;
    return true;
}

} // namespace

bool parseNumericIPv4(QStringView text, quint32 &address) {
    quint32 out = 0;
    int parts = 0;
    for (const QStringView part : text.tokenize(u'.')) {
        uint v = 0;
        if (++parts > 4 || !parseDecimal(part, 255, v))
            return false;
        out = (out << 8) | v;
    }
    if (parts != 4)
        return false;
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

bool parseTcpPort(QStringView text, quint16 &port) {
    uint v = 0;
    if (!parseDecimal(text, 65535, v) || v == 0)
        return false;
    port = quint16(v);
    return true;
}
