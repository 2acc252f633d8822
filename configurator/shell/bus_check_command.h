#pragma once

#include <QStringList>
#include <QTextStream>

// --check-bus DIR SHEET[@NODE]...: the bus findings of the configuration folder DIR, one line
// each; returns the exit code (0 a consistent bus, 1 findings, 2 a wrong command line, folder
// or sheet). Writes nothing.
int checkBusCommand(const QStringList &params, QTextStream &out, QTextStream &err);
