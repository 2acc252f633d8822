#pragma once

#include <QString>
#include <QtGlobal>

namespace ser48260 {

// A file a run sends, named in its result by content.
struct FileDigest {
    QString path;
    QString sha256; // lower-case hexadecimal; empty when the file could not be read
    qint64 size = 0;
};

// The file's SHA-256 and size as it is now.
FileDigest digestOf(const QString &path);

} // namespace ser48260
