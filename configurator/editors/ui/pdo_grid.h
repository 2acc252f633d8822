#pragma once

#include <QColor>
#include <QList>
#include <QTableWidget>

class GridCells;

// The PDO table `ASG`, addressed like the tables' logic: (column, row) with row 0 the heading
// row and column 0 the row numbers, both fixed (the headers of the view). Hidden columns keep
// their texts.
class PdoGrid : public QTableWidget {
    Q_OBJECT
public:
    struct Column {
        int width = 80;
        QColor background = Qt::white;
        bool checkBox = false;
    };

    // `columns` are the data columns 1, 2, …; column 0 is the row-number header.
    PdoGrid(QWidget *parent, const QList<Column> &columns);

    int gridColumnCount() const { return columnCount() + 1; }
    int gridRowCount() const { return rowCount() + 1; }
    // Sets the number of grid rows, the heading row included.
    void setGridRowCount(int rows);

    QString cellText(int column, int row) const;
    void setCellText(int column, int row, const QString &text);
    void setHeading(int column, const QString &text);
    // The tool tip's line for a Cob-ID that other rows hold too; %1 is their numbers.
    void setSameCobIdText(const QString &text);
    void setGridColumnWidth(int column, int width);
    int gridColumnWidth(int column) const;
    void setGridColumnHidden(int column, bool hidden);
    bool isGridColumnHidden(int column) const;
    QColor cellBackground(int column, int row) const;
    QColor cellForeground(int column, int row) const;
    QString cellToolTip(int column, int row) const;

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
    QTableWidgetItem *itemAt(int column, int row) const;
    void markCobIds();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QList<Column> m_columns;
    QString m_cornerText;
    QString m_sameCobIdText;
    bool m_marking = false;
};
