#pragma once

#include <QString>

// What the Open Configuration dialog does to whole configuration folders under PROJECTS. Each
// says why in `error` when it fails, and leaves no half folder behind.
namespace config_folders {

// Renames the folder `from` of projectsDir to `to`.
bool rename(const QString &projectsDir, const QString &from, const QString &to, QString *error);

// Copies the folder `from` with everything in it to `to`; the copy gets its name only once whole.
bool duplicate(const QString &projectsDir, const QString &from, const QString &to, QString *error);

// Moves the folder to the desktop's trash; false (and nothing changed) where there is none.
bool moveToTrash(const QString &projectsDir, const QString &name, QString *error);

// Deletes the folder for good.
bool remove(const QString &projectsDir, const QString &name, QString *error);

} // namespace config_folders
