/*
 * Supplies the --build-images action as a lambda that hands its arguments to buildImagesCommand
 * and returns its result.
 */
#include "shell/ui/build_images_action.h"

#include "image/build_images_command.h"

BuildImagesAction buildImagesAction() {
    return [](const QString &dir, QTextStream &out, QTextStream &err, const StringTables &texts) {
        return buildImagesCommand(dir, out, err, texts);
    };
}
