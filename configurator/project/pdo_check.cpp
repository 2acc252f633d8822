/*
 * Judges the rows of the two PDO tables against ConfigurationLimits. The two public table checks
 * share checkRows, which takes the rows up to the first blank Cob-ID, turns each into a
 * PdoRowTexts and stops at the first one for which pdoRowFaults reports something. Both tables
 * keep Cob-ID and Dimension in columns 1 and 2, so just the timing column depends on the table.
 */
#include "project/pdo_check.h"

#include "project/configuration_limits.h"
#include "project/grid_cells.h"
#include "project/int_text.h"
#include "project/pdo_files.h"

namespace {

namespace limits = ConfigurationLimits;

// Text that does not parse as an integer fails like a number out of range; both bounds are
// allowed.
bool inRange(const QString &text, qint32 min, qint32 max) {
    const auto v = parseIntText(text);
    return v && *v >= min && *v <= max;
}

std::optional<PdoRowFault> checkRows(const GridCells &grid, PdoTable table, bool timingShown) {
    const int timingColumn = table == PdoTable::Receive ? int(rpdo_col::TimeOut) : int(tpdo_col::Timer);
    const int rows = pdoRowsInUse(grid);
    for (int r = 1; r <= rows; ++r) {
        const QString onTimer = table == PdoTable::Transmit ? grid.text(tpdo_col::OnTimer, r) : QString();
        const PdoRowTexts row{grid.text(1, r), grid.text(2, r), grid.text(timingColumn, r),
                              pdoTimingChecked(table, timingShown, onTimer)};
        const QList<PdoRowFault::Field> faults = pdoRowFaults(row);
        // pdoRowFaults lists faults in check order, so the first one is the one to report for the
        // row.
        if (!faults.isEmpty())
            return PdoRowFault{r, faults.first()};
    }
    return std::nullopt;
}

} // namespace

bool pdoTimingChecked(PdoTable table, bool timingShown, const QString &onTimer) {
    return timingShown && (table == PdoTable::Receive || PdoFiles::isOnTimer(onTimer));
}

QList<PdoRowFault::Field> pdoRowFaults(const PdoRowTexts &row) {
    QList<PdoRowFault::Field> faults;
    if (!inRange(row.cobId, limits::CobIdMin, limits::CobIdMax))
        faults << PdoRowFault::CobId;
    if (!inRange(row.dimension, limits::DimensionMin, limits::DimensionMax))
        faults << PdoRowFault::Dimension;
    if (row.timingChecked && !inRange(row.timing, limits::TimeMin, limits::TimeMax))
        faults << PdoRowFault::Timing;
    return faults;
}

// "!! Cob-ID" becomes "Cob-ID"; marks further inside the text stay, and a text of marks alone
// becomes empty.
QString pdoRowMessage(const QString &editorText) {
    qsizetype i = 0;
    while (i < editorText.size() && (editorText.at(i) == u'!' || editorText.at(i) == u' '))
        ++i;
    return editorText.mid(i);
}

// Data starts at row 1. With a row count of 5 and a blank Cob-ID in row 3, r stops at 3 and the
// result is 2; with no blank, r stops at 5 and the result is 4.
int pdoRowsInUse(const GridCells &grid) {
    int r = 1;
    while (r < grid.rowCount() && !PdoFiles::isBlankCobId(grid.text(1, r)))
        ++r;
    return r - 1;
}

std::optional<PdoRowFault> checkReceiveRows(const GridCells &grid, bool timeOutShown) {
    return checkRows(grid, PdoTable::Receive, timeOutShown);
}

std::optional<PdoRowFault> checkTransmitRows(const GridCells &grid, bool timingShown) {
    return checkRows(grid, PdoTable::Transmit, timingShown);
}
