#include "update/ip_address.h"

#include <QStringList>

namespace ip_address {

namespace {

// Blanks and control characters, as a trim of the edit texts should drop them.
QString trimmed(const QString &s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Whole decimal number with an optional sign; anything else counts as out of range.
int octetValue(const QString &part) {
    bool ok = false;
    const qlonglong v = part.toLongLong(&ok, 10);
    if (!ok || v < 0 || v > 255)
        return 1000;
    return int(v);
}

} // namespace

bool Valid_IP(const QString &IP, QString &ip1, QString &ip2, QString &ip3, QString &ip4) {
    QString s = trimmed(IP);
    QString *heads[] = {&ip1, &ip2, &ip3};
    QString parts[3];
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        parts[i] = trimmed(s.left(dot));
        s = trimmed(s.mid(dot + 1));
    }
    for (int i = 0; i < 3; ++i)
        *heads[i] = parts[i];
    ip4 = s;
    for (const QString *p : {&ip1, &ip2, &ip3, &ip4}) {
        if (octetValue(*p) > 255)
            return false;
    }
    return true;
}

} // namespace ip_address
