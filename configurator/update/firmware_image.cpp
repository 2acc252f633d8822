/*
 * Looks for a firmware file in the user's folder and then in the program's, and reports both the
 * choice and the folders tried.
 */
#include "update/firmware_image.h"

#include "core/app_state.h"

#include <QDir>
#include <QFileInfo>

QString FirmwareImage::folder() const {
    return QFileInfo(path).absolutePath();
}

FirmwareImage findFirmware(const AppState &state, const QString &fileName) {
    FirmwareImage image;
    for (const QString &dir : {state.userMasterDir, state.Master_Dir}) {
        if (dir.isEmpty())
            continue;
        image.lookedIn << QDir::toNativeSeparators(dir);
        const QString path = QDir(dir).filePath(fileName);
        // The first hit wins, but the loop goes on so that lookedIn names every non-empty folder.
        if (!image.found && QFileInfo(path).isFile()) {
            image.path = path;
            image.found = true;
        }
    }
    if (!image.found)
        image.path = QDir(state.Master_Dir).filePath(fileName);
    return image;
}
