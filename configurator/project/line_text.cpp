/*
 * Replaces line breaks and tabs with visible escapes, so that a text stays on one line.
 */
#include "project/line_text.h"

namespace {

QString onOneLine(const QString &text, bool backslashes) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            // Doubling keeps a typed backslash and n ("\\n") distinct from an escaped line feed
            // ("\n"); messages give up that distinction.
            out += backslashes ? QLatin1String("\\\\") : QLatin1String("\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString escapeForLine(const QString &text) {
    return onOneLine(text, true);
}

QString messageOnLine(const QString &text) {
    return onOneLine(text, false);
}
