/*
 * Decides whether a version text received as a reply is newer than the program's own, by turning
 * both into whole numbers and comparing them. A text that cannot be converted counts as not newer.
 */
#include "shell/version_check.h"

#include "shell/ascii_case.h"

namespace version_check {

namespace {

bool isBlankOrControl(QChar c) {
    return c.unicode() <= 0x20;
}

} // namespace

QString trimBlanks(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Drops everything up to the first space, then reads characters 0, 2, 3 and 4 as digits and skips
// the separator at 1 unchecked: "Ver. 1.234" gives 1234. Fewer than five characters or a non-digit
// gives -1; anything after the fifth is ignored.
int Conv_Version(const QString &Ver_str) {
    const qsizetype blank = Ver_str.indexOf(QLatin1Char(' '));
    const QString rest = trimBlanks(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (rest.size() < 5)
        return -1;
    const QString digits = QString(rest.at(0)) + rest.at(2) + rest.at(3) + rest.at(4);
    int value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool isNewerReply(const QString &reply, const QString &own) {
    const QString upper = upperAsciiLetters(trimBlanks(reply));
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    // Both must convert; otherwise an own version of -1 would make every valid reply look newer.
    const int local = Conv_Version(own);
    const int remote = Conv_Version(trimBlanks(reply));
    return local != -1 && remote != -1 && remote > local;
}

} // namespace version_check
