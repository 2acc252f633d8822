#pragma once

#include <QString>
#include <QStringList>

// Splits the raw command line the updaters get on Windows, the way they have always read it:
// blanks and control characters separate, a double quote opens a run that ends at the next one,
// the quotes are dropped, and a backslash is an ordinary character (so "C:\p\bin\" keeps its
// last backslash).
// An empty quoted pair makes no argument.
QStringList splitCommandLine(const QString &line);

// Quotes each argument so that splitCommandLine gives it back unchanged; used by callers that
// build the updater's command line. An argument holding a double quote cannot be carried.
QString joinCommandLine(const QStringList &args);
