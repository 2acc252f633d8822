#pragma once

#include "project/configuration_check.h"
#include "project/configuration_files.h"
#include "project/pdo_import.h"

#include <QList>

// What the configuration check would say against an import into the tables of `files`: every
// problem on a row the import adds or updates, and every other problem the tables did not have
// before (a Cob-ID the other table holds is said on the other table's row). In the check's own
// words, so a refused import reads as --check would read the tables it would write. Empty: the
// import may be written. A table without an import (null) stays as it is.
QList<ConfigurationProblem> importProblems(const ConfigurationFiles &files, const PdoImport *intoReceive,
                                           const PdoImport *intoTransmit,
                                           const ConfigurationCheckTexts &texts);

// The same for an import into one table as an editor holds it (`table`, its cells row by row),
// which may differ from its file; the other table is read from `files`.
QList<ConfigurationProblem> importProblems(ConfigurationFiles files, PdoTable kind,
                                           const QList<QStringList> &table, const PdoImport &import,
                                           const ConfigurationCheckTexts &texts);
