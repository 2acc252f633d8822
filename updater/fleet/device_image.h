#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace tcp48260 {

// A file a fleet sends, named in its report by content.
struct FileDigest {
    QString path;
    QString sha256; // lower-case hexadecimal; empty when the file could not be read
    qint64 size = 0;
};

// The file's SHA-256 and size as it is now.
FileDigest digestOf(const QString &path);

// The configuration image one device of a fleet is sent, found before any device is contacted.
struct DeviceImage {
    enum class Source { None, CommandLine, ImageFile, Folder };
    Source source = Source::None; // None: the run writes no configuration image
    FileDigest file;               // what is sent; a folder's is built into the run's own folder
    std::optional<quint32> ipAddress; // the address the image gives the device, when it has one
    QStringList warnings; // the device is written all the same
    QStringList errors;   // its folder's check found errors: the device is not contacted
};

// "command line", "image", "folder", or empty for none: the report's words.
QString sourceWord(DeviceImage::Source source);

} // namespace tcp48260
