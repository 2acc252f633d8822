#pragma once

#include "project/grid_cells.h"
#include "project/pdo_check.h"
#include "project/pdo_files.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

// One PDO table as the editors show and edit it, through Qt's model/view. Cells hold text as
// typed. Every change is judged at once by the rules of pdo_check.h that the configuration check
// applies, against the other table's rows too, and the verdicts are roles of the cells; nothing
// is refused here, that is OK's part.
//
// Model columns are the grid's data columns less one: 0 Cob-ID, 1 Dimension, then the table's own
// (receive: TimeOut, Mnemonic; transmit: On Timer, Timer, Mnemonic). Rows are the data rows.
class PdoTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        FaultRole = Qt::UserRole + 1, // QString: what the cell's rule says is wrong, empty if nothing
        SameCobIdRowsRole,            // QList<int>: the other rows (from 1) with this Cob-ID
        OtherTableRowsRole,           // QList<int>: the other table's rows with this Cob-ID
        CobIdClashRole,               // QStringList: what the rules say of this Cob-ID's twins
        CobIdValueRole,               // the Cob-ID as a number, or nothing when not integer text
    };

    explicit PdoTableModel(PdoTable table, QObject *parent = nullptr);

    PdoTable table() const { return m_table; }
    // The column that holds a check box's "Y"/"N", or -1.
    int checkBoxColumn() const;
    int timingColumn() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    // The number of data rows; texts of the rows kept stay.
    void setDataRows(int rows);
    // Whether the timing column is judged: on the device with the timing columns.
    void setTimingChecked(bool checked);
    // The rules' words, in the user's language.
    void setRuleTexts(const PdoRuleTexts &texts);
    // The other table's rows, which this table's Cob-IDs must not repeat, and its file's name.
    void setOtherTable(const QList<PdoRowTexts> &rows, const QString &name);

    // The cells in grid terms: (column, row) with row 0 the headings and column 0 the row numbers.
    GridCells cells() const;
    void setCells(const GridCells &cells);
    QString text(int column, int row) const { return m_cells.text(column, row); }
    void setText(int column, int row, const QString &text);

private:
    void judge();
    QStringList clashes(int row) const;

    PdoTable m_table;
    GridCells m_cells; // grid terms, headings in row 0
    bool m_timingChecked = false;
    PdoRuleTexts m_texts;
    QList<PdoRowTexts> m_otherTable;
    QString m_otherTableName;
    GridCells m_faults;              // the same shape: the rule's message per cell
    QList<PdoRowVerdict> m_verdicts; // per data row in use, from index 0
};
