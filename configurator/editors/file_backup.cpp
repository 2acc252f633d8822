/*
 * Copies a file beside itself under the first free name, so earlier copies stay, and returns that
 * name, or an empty string on failure.
 */
#include "file_backup.h"

#include <QFile>
#include <QFileInfo>

QString keepCopyBeside(const QString &path, QString *error) {
    QString target = path + QStringLiteral(".bak");
    // With .bak and .bak.1 taken the copy becomes .bak.2; the last name tried is .bak.999.
    for (int n = 1; QFileInfo::exists(target); ++n) {
        if (n > 999) {
            if (error)
                *error = QStringLiteral("Too many backup copies of %1").arg(path);
            return {};
        }
        target = path + QStringLiteral(".bak.%1").arg(n);
    }
    QFile source(path);
    if (!source.copy(target)) {
        if (error)
            *error = QStringLiteral("Could not keep a copy of %1 as %2: %3")
                         .arg(path, target, source.errorString());
        return {};
    }
    return target;
}
