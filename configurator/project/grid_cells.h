#pragma once

#include <QList>
#include <QString>

// A plain table of cell texts addressed like the PDO grids: (column, row), row 0 the heading
// row, column 0 the row numbers. Hidden columns are ordinary columns here.
class GridCells {
public:
    GridCells() = default;
    GridCells(int columns, int rows);

    int columnCount() const { return m_columns; }
    int rowCount() const { return m_rows; }

    // Outside the table: empty text on reading, ignored on writing.
    QString text(int column, int row) const;
    bool operator==(const GridCells &other) const = default;
    void setText(int column, int row, const QString &text);

private:
    int index(int column, int row) const;

    int m_columns = 0;
    int m_rows = 0;
    QList<QString> m_cells;
};
