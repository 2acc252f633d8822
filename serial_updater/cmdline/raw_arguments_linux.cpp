#include "raw_arguments.h"

namespace ser48260 {

// The shell has split them already.
QStringList Raw_Arguments(const QStringList &argv) {
    return argv.mid(1);
}

} // namespace ser48260
