#include "updater/link/regular_file.h"

#include <QFileInfo>

namespace ser48260 {

bool isRegularFile(const QString &path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}

// Pipes and devices do not live among files here, so a plain check before opening is enough.
bool openRegularFile(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *why) {
    const QFileInfo info(path);
    if (path.isEmpty() || (info.exists() && !info.isFile())) {
        if (why)
            *why = path.isEmpty() ? QStringLiteral("no file name") : QStringLiteral("not a regular file");
        return false;
    }
    file.setFileName(path);
    if (!file.open(mode)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace ser48260
