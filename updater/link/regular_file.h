#pragma once

#include <QFile>
#include <QString>

namespace ser48260 {

// True when path names a regular file (a link to one counts); a FIFO, a folder or a device does
// not, nor does a missing path.
bool isRegularFile(const QString &path);

// Opens path only when it is a regular file, and never waits on the way: a FIFO or a device put
// there, even after the caller looked, is refused instead of blocking. mode is ReadOnly, or
// WriteOnly with Truncate (created when missing) or NewOnly (created, never an existing file).
// On refusal why, when given, says what stopped it.
bool openRegularFile(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *why = nullptr);

} // namespace ser48260
