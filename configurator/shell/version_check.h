#pragma once

#include <QString>

// Reading the maker's version reply and comparing it with our own version.
namespace version_check {

// The program's own version, shown in the About box and compared with the server's.
inline QString ownVersion() {
    return QStringLiteral(SW_PROJECT_VERSION);
}
// The code the server knows this program by.
inline QString softwareCode() {
    return QStringLiteral("SW48260");
}

// Removes blanks and control characters from both ends.
QString trimBlanks(const QString &text);

// "2.102" -> 2102: the first, third, fourth and fifth characters of the text after the first blank,
// read as a decimal number; -1 when that is not a version.
int Conv_Version(const QString &Ver_str);

// True exactly when the reply body names a version newer than `own`. Anything that is not a
// "VER. x.yyy" reply reads as no newer version.
bool isNewerReply(const QString &reply, const QString &own = ownVersion());

} // namespace version_check
