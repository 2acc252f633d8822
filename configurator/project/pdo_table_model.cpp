/*
 * Keeps one PDO table in a grid with a heading row and a row-number column, and shows the rest to
 * Qt's views with indexes one lower. Every change to the cells, the other table, the rule texts or
 * the timing switch runs judge(), which rebuilds the faults and verdicts before the views are
 * told. The roles in data() then only look up those results, so a new setter must call judge()
 * before it emits its signal.
 */
#include "project/pdo_table_model.h"

#include "project/int_text.h"

namespace {

// The column constants count the row-number column 0, which is taken off here.
int dataColumns(PdoTable table) {
    return (table == PdoTable::Receive ? int(rpdo_col::Count) : int(tpdo_col::Count)) - 1;
}

} // namespace

// Both grids start with the heading row alone, so a new model has no data rows until
// setDataRows().
PdoTableModel::PdoTableModel(PdoTable table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_cells(dataColumns(table) + 1, 1),
      m_faults(dataColumns(table) + 1, 1) {}

// No model column is -1, so on a receive table the comparison in flags() matches nothing and each
// cell can be typed into.
int PdoTableModel::checkBoxColumn() const {
    return m_table == PdoTable::Transmit ? tpdo_col::OnTimer - 1 : -1;
}

int PdoTableModel::timingColumn() const {
    return (m_table == PdoTable::Receive ? int(rpdo_col::TimeOut) : int(tpdo_col::Timer)) - 1;
}

// A table's cells have no children, so Qt expects 0 for a valid parent.
int PdoTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_cells.rowCount() - 1;
}

int PdoTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_cells.columnCount() - 1;
}

QVariant PdoTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int column = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_cells.text(column, row);
    case FaultRole:
        return m_faults.text(column, row);
    // Verdicts cover only the rows in use. For rows below them value() gives a default verdict
    // instead of reading past the end of the list.
    case SameCobIdRowsRole:
        if (column == rpdo_col::CobId)
            return QVariant::fromValue(m_verdicts.value(row - 1).sameCobIdRows);
        return {};
    case OtherTableRowsRole:
        if (column == rpdo_col::CobId)
            return QVariant::fromValue(m_verdicts.value(row - 1).otherTableRows);
        return {};
    case CobIdClashRole:
        if (column == rpdo_col::CobId)
            return clashes(row);
        return {};
    case CobIdValueRole:
        if (column == rpdo_col::CobId && !PdoFiles::isBlankCobId(m_cells.text(column, row)))
            if (const auto v = parseIntText(m_cells.text(column, row)))
                return *v;
        return {};
    default:
        return {};
    }
}

bool PdoTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setText(index.column() + 1, index.row() + 1, value.toString());
    return true;
}

Qt::ItemFlags PdoTableModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The box is set by a click or the space bar, never typed into.
    if (index.column() == checkBoxColumn())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant PdoTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    return m_cells.text(section + 1, 0);
}

bool PdoTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) {
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= columnCount())
        return false;
    m_cells.setText(section + 1, 0, value.toString());
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

// Does nothing when the count is unchanged, so no reset disturbs the views. Shrinking drops the
// texts of the rows cut off.
void PdoTableModel::setDataRows(int rows) {
    rows = qMax(rows, 0);
    if (rows == rowCount())
        return;
    // One row more than asked for holds the headings: 3 data rows need a grid of 4, and the copy
    // starts at row 0 to keep them.
    GridCells resized(m_cells.columnCount(), rows + 1);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < m_cells.columnCount(); ++c)
            resized.setText(c, r, m_cells.text(c, r));
    // Judging inside the reset keeps views from reading verdicts that belong to the old rows.
    beginResetModel();
    m_cells = resized;
    judge();
    endResetModel();
}

void PdoTableModel::setTimingChecked(bool checked) {
    m_timingChecked = checked;
    judge();
    // Without rows the last index would be row -1, which is no valid range to announce.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {FaultRole});
}

void PdoTableModel::setRuleTexts(const PdoRuleTexts &texts) {
    m_texts = texts;
    judge();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void PdoTableModel::setOtherTable(const QList<PdoRowTexts> &rows, const QString &name) {
    m_otherTable = rows;
    m_otherTableName = name;
    judge();
    // Only column 0 is announced because the clash roles answer for the Cob-ID alone.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

// Takes a grid row, from 1. Of the other table's matching rows only the first is named, while all
// those in this table are passed to the message.
QStringList PdoTableModel::clashes(int row) const {
    const PdoRowVerdict v = m_verdicts.value(row - 1);
    QStringList out;
    if (!v.sameCobIdRows.isEmpty())
        out << m_texts.sameCobIdMessage(v.sameCobIdRows);
    if (!v.otherTableRows.isEmpty())
        out << m_texts.sentAndReceivedMessage(m_cells.text(rpdo_col::CobId, row), m_otherTableName,
                                              v.otherTableRows.first());
    return out;
}

GridCells PdoTableModel::cells() const {
    GridCells g = m_cells;
    // The row numbers are written into the copy handed out, so they fit the current row count.
    for (int r = 1; r < g.rowCount(); ++r)
        g.setText(0, r, QString::number(r));
    return g;
}

// Keeps the model's own size and headings: only data cells within it are taken over, so call
// setDataRows() first when the number of rows differs.
void PdoTableModel::setCells(const GridCells &cells) {
    beginResetModel();
    for (int r = 1; r < m_cells.rowCount(); ++r)
        for (int c = 1; c < m_cells.columnCount(); ++c)
            m_cells.setText(c, r, cells.text(c, r));
    judge();
    endResetModel();
}

// Positions outside the data cells are ignored, which also keeps the headings and row numbers from
// being overwritten here.
void PdoTableModel::setText(int column, int row, const QString &text) {
    if (column < 1 || row < 1 || column >= m_cells.columnCount() || row >= m_cells.rowCount())
        return;
    m_cells.setText(column, row, text);
    judge();
    // A Cob-ID or a flag changes the verdicts of other rows too.
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void PdoTableModel::judge() {
    // Starting from an empty grid clears the messages of faults that have since been put right.
    m_faults = GridCells(m_cells.columnCount(), m_cells.rowCount());
    const int timing = timingColumn() + 1;
    // The rows OK would save: those above the first blank Cob-ID.
    m_verdicts = judgePdoRows(pdoRowsInUse(m_cells, m_table, m_timingChecked), m_otherTable);
    // Verdict i belongs to grid row i + 1, so a fault in the verdict at index 2 is written to row
    // 3.
    for (int i = 0; i < m_verdicts.size(); ++i) {
        for (PdoRowFault::Field f : m_verdicts[i].faults) {
            const int column = f == PdoRowFault::CobId ? rpdo_col::CobId
                               : f == PdoRowFault::Dimension ? rpdo_col::Dimension
                                                              : timing;
            // An empty FaultRole text means no fault, so a rule without a message text is marked
            // with "!" to stay visible.
            const QString message = m_texts.message(f);
            m_faults.setText(column, i + 1, message.isEmpty() ? QStringLiteral("!") : message);
        }
    }
}
