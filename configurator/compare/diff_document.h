#pragma once

#include "common/result_document.h"
#include "compare/configuration_diff.h"

#include <QString>
#include <QStringList>

// The exit codes of a comparison.
namespace DiffExit {
inline constexpr int Same = 0;
inline constexpr int Different = 1;
inline constexpr int Unreadable = 2;
} // namespace DiffExit

// The line a difference is shown as: "CAN_ID: 37 -> 45 (Device ID)", "rpdodef.xml 0x1a5:
// Dimension 4 -> 6", "rpdodef.xml 0x1a6: added, Dimension 8, ...".
QString differenceLine(const Difference &d);

// "same", "1 difference", "3 differences".
QString differenceSummary(int differences);

// The comparison's entries in `doc`: one for each difference, note and what was not compared,
// with the facts of each, then the summary.
void addDifferences(ResultDocument &doc, const ConfigurationDiff &diff);

// A against B read, compared and written as one result: an entry for each difference, note and
// what was not compared, then the summary ("same", "3 differences"); a side that cannot be read
// gives an "unreadable" entry for it and the exit code 2. Labels from the string table `table`.
ResultDocument compareAndReport(const QString &program, const QString &programVersion, const QString &pathA,
                                const QString &pathB, const QStringList &table);
