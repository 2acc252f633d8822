/*
 * Converts PDO rows between the row structs, lists of cell texts and a grid. A cell list leaves
 * out the grid's column 0, so cell i belongs to grid column i + 1, and the order in pdoCells must
 * match that in rpdoRowOfCells and tpdoRowOfCells. Texts pass through unchanged.
 */
#include "project/pdo_cells.h"

#include "project/grid_cells.h"
#include "project/pdo_check.h"

QStringList pdoCells(const PdoRow &r, PdoTable table) {
    if (table == PdoTable::Receive)
        return {r.cobId, r.dimension, r.timeOut, r.mnemonic};
    return {r.cobId, r.dimension, r.onTimer, r.timer, r.mnemonic};
}

QList<QStringList> pdoCellRows(const QList<PdoRow> &rows, PdoTable table) {
    QList<QStringList> out;
    for (const PdoRow &r : rows)
        out << pdoCells(r, table);
    return out;
}

RpdoRow rpdoRowOfCells(const QStringList &c) {
    return RpdoRow{c.value(0), c.value(1), c.value(2), c.value(3)};
}

TpdoRow tpdoRowOfCells(const QStringList &c) {
    return TpdoRow{c.value(0), c.value(1), c.value(2), c.value(3), c.value(4)};
}

QList<QStringList> pdoCellRowsInUse(const GridCells &grid) {
    QList<QStringList> rows;
    for (int r = 1; r <= pdoRowsInUse(grid); ++r) {
        QStringList cells;
        for (int c = 1; c < grid.columnCount(); ++c)
            cells << grid.text(c, r);
        rows << cells;
    }
    return rows;
}

// The search starts at the row with the blank Cob-ID itself: with rows 1 and 2 in use, a row 3
// that holds just a mnemonic is reported.
QList<int> pdoRowsOkWouldDrop(const GridCells &grid) {
    QList<int> rows;
    for (int r = pdoRowsInUse(grid) + 1; r < grid.rowCount(); ++r) {
        for (int c = 1; c < grid.columnCount(); ++c) {
            if (!grid.text(c, r).isEmpty()) {
                rows << r;
                break;
            }
        }
    }
    return rows;
}
