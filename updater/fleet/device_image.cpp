#include "updater/fleet/device_image.h"

#include "updater/link/regular_file.h"

#include <QCryptographicHash>
#include <QFile>

namespace tcp48260 {

FileDigest digestOf(const QString &path) {
    FileDigest digest{path, {}, 0};
    QFile file;
    if (!ser48260::openRegularFile(file, path, QIODevice::ReadOnly))
        return digest;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return digest;
    digest.sha256 = QString::fromLatin1(hash.result().toHex());
    digest.size = file.size();
    return digest;
}

QString sourceWord(DeviceImage::Source source) {
    switch (source) {
    case DeviceImage::Source::CommandLine:
        return QStringLiteral("command line");
    case DeviceImage::Source::ImageFile:
        return QStringLiteral("image");
    case DeviceImage::Source::Folder:
        return QStringLiteral("folder");
    case DeviceImage::Source::None:
        break;
    }
    return {};
}

} // namespace tcp48260
