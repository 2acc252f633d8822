#pragma once

#include <QString>

// Moves path into the trash of the user's desktop, where the user finds it again. False, and the
// path where it was, when the desktop keeps no trash for it: a trash that no desktop shows (one
// made at the top of a mounted volume, or in the current folder) is no place to put a
// configuration.
bool moveToDesktopTrash(const QString &path);
