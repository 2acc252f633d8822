#pragma once

#include <QString>

#include <functional>

// Keeps a copy of the file at `path` beside it as "<path>.bak", or "<path>.bak.1", ".bak.2", …
// when earlier copies are there, so that no copy is overwritten. Returns the copy's path, or
// an empty text with `error` set when no copy could be made.
QString keepCopyBeside(const QString &path, QString *error);

// The editors' save: when the file was found unreadable and is still there, a copy is kept beside
// it first and `unreadable` is cleared, so the user's broken file is never lost to the save.
// Empty on success, else why the copy or `save` failed (then nothing further was written).
QString keepCopyThenSave(const QString &path, bool &unreadable, const std::function<QString()> &save);
