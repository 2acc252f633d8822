#pragma once

#include "project/pdo_files.h"

#include <QColor>
#include <QList>
#include <QTableView>

class GridCells;
class GridLook;
class PdoTableModel;

// The PDO table `ASG`: a view of the table's model, addressed like the tables' logic: (column,
// row) with row 0 the heading row and column 0 the row numbers, both fixed (the headers of the
// view). Hidden columns keep their texts. Cells the rules find wrong, and Cob-IDs held twice, are
// marked as the model judges them.
class PdoGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        int width = 80;
        QColor background = Qt::white;
        bool checkBox = false;
    };

    // `columns` are the data columns 1, 2, …; column 0 is the row-number header.
    PdoGrid(QWidget *parent, PdoTable table, const QList<Column> &columns);

    PdoTableModel *tableModel() const { return m_model; }

    int gridColumnCount() const;
    int gridRowCount() const;
    // Sets the number of grid rows, the heading row included.
    void setGridRowCount(int rows);

    QString cellText(int column, int row) const;
    void setCellText(int column, int row, const QString &text);
    void setHeading(int column, const QString &text);
    void setGridColumnWidth(int column, int width);
    int gridColumnWidth(int column) const;
    void setGridColumnHidden(int column, bool hidden);
    bool isGridColumnHidden(int column) const;
    QColor cellBackground(int column, int row) const;
    QColor cellForeground(int column, int row) const;
    QString cellToolTip(int column, int row) const;

    // Makes a cell of the view current, by its place in the view (row 0 the first data row).
    void setCurrentCell(int row, int column) { setCurrentIndex(model()->index(row, column)); }
    // The current data row (1 and below), 1 when no cell is current.
    int currentGridRow() const;

    bool isEditing() const { return state() == EditingState; }
    // Takes over what an open cell editor holds, so buttons see the typed text.
    void commitOpenEditor();

    // Empties every data cell, hidden ones included.
    void clearCells();
    GridCells cells() const;
    void setCells(const GridCells &cells);

private:
    QModelIndex cellIndex(int column, int row) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QList<Column> m_columns;
    QString m_cornerText;
    PdoTableModel *m_model;
    GridLook *m_look;
};
