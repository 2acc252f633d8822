#pragma once

#include <QFileDevice>
#include <QString>

// A file's bytes and a folder's names are on the disk itself, not only in the system's cache: a
// power cut after this leaves them as they are now. Both say why not in `why`.
bool syncFile(QFileDevice &file, QString *why);
bool syncFolder(const QString &folder, QString *why);
