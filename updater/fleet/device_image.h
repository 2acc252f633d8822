#pragma once

#include "updater/sequence/file_digest.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace tcp48260 {

using ser48260::digestOf;
using ser48260::FileDigest;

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
