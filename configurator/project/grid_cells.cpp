/*
 * Keeps the table in one list, row after row, with index() guarding both reading and writing.
 */
#include "project/grid_cells.h"

#include <algorithm>

GridCells::GridCells(int columns, int rows)
    : m_columns(std::max(columns, 0)), m_rows(std::max(rows, 0)), m_cells(m_columns * m_rows) {}

// With 5 columns, column 2 of row 3 is 17. Unchecked, column 5 of row 0 would reach row 1.
int GridCells::index(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return -1;
    return row * m_columns + column;
}

QString GridCells::text(int column, int row) const {
    const int i = index(column, row);
    return i < 0 ? QString() : m_cells.at(i);
}

void GridCells::setText(int column, int row, const QString &text) {
    const int i = index(column, row);
    if (i >= 0)
        m_cells[i] = text;
}
