#include "common/open_files.h"

// Handles and sockets have no per-program count to raise.
quint64 allowOpenFiles(quint64 needed) {
    return needed;
}
