/*
 * Splits and rebuilds command lines under one quoting rule. Both directions share the separator
 * test, so whatever would split an argument also makes the joining side quote it.
 */
#include "common/split_command_line.h"

static bool isSeparator(QChar c) {
    return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}

QStringList splitCommandLine(const QString &line) {
    QStringList out;
    QString cur;
    bool inQuotes = false;
    for (const QChar c : line) {
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && isSeparator(c)) {
            // In a run of separators cur is empty after the first, so no empty arguments arise.
            if (!cur.isEmpty())
                out.append(cur);
            cur.clear();
        } else {
            cur.append(c);
        }
    }
    if (!cur.isEmpty())
        out.append(cur);
    return out;
}

QString joinCommandLine(const QStringList &args) {
    QStringList parts;
    for (const QString &a : args) {
        bool plain = !a.isEmpty();
        for (const QChar c : a)
            if (isSeparator(c))
                plain = false;
        parts.append(plain ? a : u'"' + a + u'"');
    }
    return parts.join(u' ');
}
