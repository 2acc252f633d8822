/*
 * Shifts cell texts row by row within a grid of fixed size, then empties the row left over.
 */
#include "project/grid_rows.h"

#include "project/grid_cells.h"

namespace {

bool isDataRow(int row, const GridCells &grid) {
    return row >= 1 && row < grid.rowCount();
}

void clearRow(int row, GridCells &grid) {
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.setText(c, row, QString());
}

} // namespace

void Delete_Grid_Row(int Row, GridCells &Grid) {
    if (!isDataRow(Row, Grid))
        return;
    const int last = Grid.rowCount() - 1;
    // Runs downwards, so each row is read before it is overwritten.
    for (int k = Row; k < last; ++k)
        for (int c = 1; c < Grid.columnCount(); ++c)
            Grid.setText(c, k, Grid.text(c, k + 1));
    clearRow(last, Grid);
}

void Insert_Grid_Row(int Row, GridCells &Grid) {
    if (!isDataRow(Row, Grid))
        return;
    const int last = Grid.rowCount() - 1;
    // Runs from the bottom up; the other way, the contents of Row would be copied into every row
    // below.
    for (int k = last - 1; k >= Row; --k)
        for (int c = 1; c < Grid.columnCount(); ++c)
            Grid.setText(c, k + 1, Grid.text(c, k));
    clearRow(Row, Grid);
}
