#pragma once

#include <QStringList>
#include <QTextStream>

// SW48260 --diff A B [--json]: the parameters after --diff. Prints the differences from A to B
// one a line (or the JSON document) and returns 0 same, 1 different, 2 a side cannot be read or
// the command line is wrong.
int diffCommand(const QStringList &params, QTextStream &out, QTextStream &err);
