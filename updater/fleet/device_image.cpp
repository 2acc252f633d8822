/*
 * Gives the word for where a device's configuration image came from; the switch has no default, so
 * compilers can warn about a source left out.
 */
#include "updater/fleet/device_image.h"


namespace tcp48260 {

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
