/*
 * Judges PDO rows by one set of rules, whether they come from a grid or from cell lists.
 * pdoRowOfCells turns cells into PdoRowTexts and parses each number once; pdoRowFaults applies the
 * ranges to one row, and judgePdoRows adds the comparison of Cob-IDs within a table and across
 * both. The grid check in checkRows stops at the first fault and does not look for repeated
 * Cob-IDs. PdoRuleTexts supplies the words for the faults found.
 */
#include "project/pdo_check.h"

#include "project/configuration_limits.h"
#include "project/grid_cells.h"
#include "project/int_text.h"
#include "project/pdo_cells.h"
#include "project/pdo_files.h"

#include <QHash>
#include <QStringList>

namespace {

namespace limits = ConfigurationLimits;

// Both ends belong to the range. A missing value is out of range, so empty or non-numeric text is
// a fault.
bool inRange(std::optional<qint32> v, qint32 min, qint32 max) {
    return v && *v >= min && *v <= max;
}

std::optional<PdoRowFault> checkRows(const GridCells &grid, PdoTable table, bool timingShown) {
    const QList<PdoRowTexts> rows = pdoRowsInUse(grid, table, timingShown);
    for (int i = 0; i < rows.size(); ++i) {
        const QList<PdoRowFault::Field> faults = pdoRowFaults(rows[i]);
        // Row 0 of a grid is not a data row, so list position 0 is reported as row 1.
        if (!faults.isEmpty())
            return PdoRowFault{i + 1, faults.first()};
    }
    return std::nullopt;
}

// Rows from 1 by Cob-ID value, in table order.
QHash<qint32, QList<int>> rowsByCobId(const QList<PdoRowTexts> &rows) {
    QHash<qint32, QList<int>> by;
    for (int i = 0; i < rows.size(); ++i)
        if (const auto v = rows[i].cobIdValue)
            by[*v] << i + 1;
    return by;
}

} // namespace

bool pdoTimingChecked(PdoTable table, bool timingShown, const QString &onTimer) {
    return timingShown && (table == PdoTable::Receive || PdoFiles::isOnTimer(onTimer));
}

PdoRowTexts pdoRowOfCells(PdoTable table, const QStringList &cells, bool timingShown) {
    const bool receive = table == PdoTable::Receive;
    // The column numbers count the number column, the cells do not, hence the - 1: TimeOut, column
    // 3, is cell 2 and Timer, column 4, is cell 3.
    const int timing = (receive ? int(rpdo_col::TimeOut) : int(tpdo_col::Timer)) - 1;
    const QString onTimer = receive ? QString() : cells.value(tpdo_col::OnTimer - 1);
    // Cob-ID and Dimension have the same places in both tables, so the receive table's constants
    // serve for both. A cell missing from a short list is read as empty text.
    PdoRowTexts row{cells.value(rpdo_col::CobId - 1), cells.value(rpdo_col::Dimension - 1), cells.value(timing),
                    pdoTimingChecked(table, timingShown, onTimer)};
    row.cobIdValue = parseIntText(row.cobId);
    row.dimensionValue = parseIntText(row.dimension);
    row.timingValue = parseIntText(row.timing);
    return row;
}

QList<PdoRowTexts> pdoRowsInUse(const GridCells &grid, PdoTable table, bool timingShown) {
    QList<PdoRowTexts> rows;
    for (const QStringList &cells : pdoCellRowsInUse(grid))
        rows << pdoRowOfCells(table, cells, timingShown);
    return rows;
}

QList<PdoRowFault::Field> pdoRowFaults(const PdoRowTexts &row) {
    QList<PdoRowFault::Field> faults;
    if (!inRange(row.cobIdValue, limits::CobIdMin, limits::CobIdMax))
        faults << PdoRowFault::CobId;
    if (!inRange(row.dimensionValue, limits::DimensionMin, limits::DimensionMax))
        faults << PdoRowFault::Dimension;
    // While timing is not checked, its text may be anything, even no number.
    if (row.timingChecked && !inRange(row.timingValue, limits::TimeMin, limits::TimeMax))
        faults << PdoRowFault::Timing;
    return faults;
}

const QString &PdoRuleTexts::editorText(PdoRowFault::Field field) const {
    return field == PdoRowFault::CobId ? cobId : field == PdoRowFault::Dimension ? dimension : timing;
}

QString PdoRuleTexts::message(PdoRowFault::Field field) const {
    const QString &text = editorText(field);
    // Strips marks and blanks at the start only: "! Wrong" becomes "Wrong", and a mark further on
    // stays.
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u'!' || text.at(i) == u' '))
        ++i;
    return text.mid(i);
}

QString PdoRuleTexts::sameCobIdMessage(const QList<int> &otherRows) const {
    QStringList rows;
    for (int r : otherRows)
        rows << QString::number(r);
    return sameCobId.arg(rows.join(QLatin1String(", ")));
}

QString PdoRuleTexts::sentAndReceivedMessage(const QString &cobIdText, const QString &otherTable,
                                             int otherRow) const {
    // The two texts fill %1 and %2 in one pass; the number then takes the lowest marker left, %3.
    return sentAndReceived.arg(cobIdText, otherTable).arg(otherRow);
}

// Gives verdicts for rows alone. Those of the other table need a second call with the arguments
// swapped.
QList<PdoRowVerdict> judgePdoRows(const QList<PdoRowTexts> &rows, const QList<PdoRowTexts> &otherTable) {
    const QHash<qint32, QList<int>> mine = rowsByCobId(rows);
    const QHash<qint32, QList<int>> other = rowsByCobId(otherTable);
    QList<PdoRowVerdict> verdicts;
    for (int i = 0; i < rows.size(); ++i) {
        PdoRowVerdict v;
        v.faults = pdoRowFaults(rows[i]);
        if (const auto cob = rows[i].cobIdValue) {
            v.sameCobIdRows = mine.value(*cob);
            // The lookup finds the row itself as well, so it is taken out: if rows 1 and 3 share a
            // Cob-ID, row 1 gets 3 and row 3 gets 1.
            v.sameCobIdRows.removeAll(i + 1);
            v.otherTableRows = other.value(*cob);
        }
        verdicts << v;
    }
    return verdicts;
}

// Gives 0 when row 1 is blank already, and the number of all data rows when no Cob-ID is blank.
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
