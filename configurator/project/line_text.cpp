/*
 * Copies the text character by character, replacing those that would break the line or its
 * escapes.
 */
#include "project/line_text.h"

QString escapeForLine(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        // Doubled so that a typed backslash and "n" stay distinct from a line break.
        case u'\\':
            out += QLatin1String("\\\\");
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
