#pragma once

#include <QStringList>

namespace ser48260 {

// The program's arguments without the program name. Where the system hands over one raw command
// line, it is split with splitCommandLine, because the usual splitting reads \" as an escaped
// quote and would eat the closing quote of a folder ending in a backslash.
QStringList rawArguments(int argc, char **argv);

} // namespace ser48260
