#include "updater/cmdline/raw_arguments.h"

namespace ser48260 {

// The shell has split them already.
QStringList rawArguments(int argc, char **argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace ser48260
