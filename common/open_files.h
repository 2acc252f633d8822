#pragma once

#include <QtGlobal>

// Raises the program's own limit of open files (sockets included) towards needed, as far as
// the system lets it, and returns the limit then in force; needed itself where the system sets
// no such limit.
quint64 allowOpenFiles(quint64 needed);
