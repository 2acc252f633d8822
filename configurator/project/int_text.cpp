/*
 * Reads a number in one pass over blanks, sign, hex prefix and digits, failing at the first
 * character that does not fit.
 */
#include "project/int_text.h"

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<qint32> parseIntText(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix without digits, like "-" or "0x", is no number.
    if (i >= n)
        return std::nullopt;

    const int base = hex ? 16 : 10;
    // Accumulate in 64 bits; any value beyond the 32-bit limit is rejected as soon as it appears.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    quint64 value = 0;
    for (; i < n; ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0 || d >= base)
            return std::nullopt;
        value = value * base + quint64(d);
        // Checked after each digit, so value stays far below the 64-bit limit however long the
        // text is.
        if (value > limit)
            return std::nullopt;
    }

    // Negating unsigned avoids signed overflow at -2147483648. "-5" becomes 0xFFFFFFFB and so -5;
    // "$FFFFFFFF" gives -1.
    quint32 bits = quint32(value);
    if (negative)
        bits = 0u - bits;
    return qint32(bits);
}
