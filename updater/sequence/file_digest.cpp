/*
 * Names a file by its SHA-256 and size; on a failed open or read the hash stays empty and the size
 * 0, with the path kept.
 */
#include "updater/sequence/file_digest.h"

#include "updater/link/regular_file.h"

#include <QCryptographicHash>
#include <QFile>

namespace ser48260 {

FileDigest digestOf(const QString &path) {
    FileDigest digest{path, {}, 0};
    QFile file;
    if (!openRegularFile(file, path, QIODevice::ReadOnly))
        return digest;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An empty file still gets a hash, so size 0 alone does not mean failure.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return digest;
    digest.sha256 = QString::fromLatin1(hash.result().toHex());
    digest.size = file.size();
    return digest;
}

} // namespace ser48260
