#pragma once

#include <QString>

// Upper case for a to z only, so that configuration names and the server's ASCII replies compare
// the same whatever the locale.
inline QString upperAsciiLetters(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}
