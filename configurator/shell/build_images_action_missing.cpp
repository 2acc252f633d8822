#include "build_images_action.h"

// Used while the image builder is not part of the build.
BuildImagesAction buildImagesAction() {
    return [](const QString &, QTextStream &, QTextStream &err) {
        err << "SW48260: --build-images is not available in this build\n";
        return 1;
    };
}
