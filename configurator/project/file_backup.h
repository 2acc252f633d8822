#pragma once

#include <QString>

// Keeps a copy of the file at `path` beside it as "<path>.bak", or "<path>.bak.1", ".bak.2", …
// when earlier copies are there, so that no copy is overwritten. Returns the copy's path, or
// an empty text with `error` set when no copy could be made.
QString keepCopyBeside(const QString &path, QString *error);
