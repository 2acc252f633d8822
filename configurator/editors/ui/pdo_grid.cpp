/*
 * Shows a PDO table as a view over two stacked models: PdoTableModel holds the texts and the
 * verdicts, and GridLook, a proxy above it, turns those verdicts into colours and tool tips.
 * Callers count from the headings, so grid cell (1, 1) is view index (0, 0); the methods here take
 * off the one wherever they talk to the view. Texts go straight to PdoTableModel, past the proxy,
 * while the colour and tool tip getters read through it and so report what the view paints. The
 * heading of column 0 is kept in m_cornerText and drawn over the view's corner button.
 */
#include "editors/ui/pdo_grid.h"

#include "editors/ui/check_cell_delegate.h"
#include "project/grid_cells.h"
#include "project/pdo_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {

constexpr int kNumberWidth = 40;
const QColor kMarkedText(200, 0, 0);

} // namespace

// How the table's verdicts look: the columns' colours, marked text, and tool tips that say why.
class GridLook : public QIdentityProxyModel {
public:
    GridLook(const QList<PdoGrid::Column> &columns, QObject *parent)
        : QIdentityProxyModel(parent), m_columns(columns) {}

    // Answers the three look roles itself. The verdict roles that marked() and toolTip() read take
    // the default branch down to PdoTableModel, so those calls do not loop back here.
    QVariant data(const QModelIndex &index, int role) const override {
        switch (role) {
        case Qt::BackgroundRole:
            // value() gives a default Column past the end of the list, so a column without a setup
            // is white.
            return QBrush(m_columns.value(index.column()).background);
        case Qt::ForegroundRole:
            // An empty QVariant leaves the text in the view's own palette colour.
            return marked(index) ? QVariant(QBrush(kMarkedText)) : QVariant();
        case Qt::ToolTipRole:
            return toolTip(index);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    bool marked(const QModelIndex &index) const {
        return !index.data(PdoTableModel::FaultRole).toString().isEmpty() ||
               !index.data(PdoTableModel::CobIdClashRole).toStringList().isEmpty();
    }

    // Every Cob-ID in decimal and hexadecimal; a Cob-ID twice, in one table or in both, is
    // allowed but easily typed by mistake, so the rows that hold it too are named.
    QString toolTip(const QModelIndex &index) const {
        QStringList lines;
        // Only a cell for which the model gives a value gets the number line: 400 reads "400 =
        // 0x190". The cast to quint32 keeps a minus sign out of the hexadecimal form.
        const QVariant value = index.data(PdoTableModel::CobIdValueRole);
        if (value.isValid())
            lines << QStringLiteral("%1 = 0x%2")
                         .arg(value.toInt())
                         .arg(QString::number(quint32(value.toInt()), 16).toUpper());
        lines << index.data(PdoTableModel::CobIdClashRole).toStringList();
        const QString fault = index.data(PdoTableModel::FaultRole).toString();
        if (!fault.isEmpty())
            lines << fault;
        return lines.join(u'\n');
    }

    QList<PdoGrid::Column> m_columns;
};

PdoGrid::PdoGrid(QWidget *parent, PdoTable table, const QList<Column> &columns)
    : QTableView(parent), m_columns(columns), m_model(new PdoTableModel(table, this)) {
    setObjectName(QStringLiteral("ASG"));
    m_look = new GridLook(columns, this);
    m_look->setSourceModel(m_model);
    // The model has to be set before the widths below, as the header has no sections to size until
    // then. Model, proxy and delegates are children of the grid and are deleted with it.
    setModel(m_look);
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width);
        if (columns[i].checkBox)
            setItemDelegateForColumn(i, new CheckCellDelegate(this));
    }
    verticalHeader()->setFixedWidth(kNumberWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // A single click only selects; a double click, the edit key or typing opens the editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // The corner over the row numbers carries column 0's heading.
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);
}

// Draws the corner as a header section. Returning true keeps the button's own painting from
// following and covering the text; events not handled here still go to QTableView, which filters
// some itself.
bool PdoGrid::eventFilter(QObject *watched, QEvent *event) {
    auto *corner = qobject_cast<QAbstractButton *>(watched);
    if (corner && event->type() == QEvent::Paint) {
        QPainter p(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.textAlignment = Qt::AlignCenter;
        opt.text = m_cornerText;
        style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// The model counts data columns only; the one added is the row-number column. Hidden columns are
// counted too.
int PdoGrid::gridColumnCount() const {
    return m_model->columnCount() + 1;
}

int PdoGrid::gridRowCount() const {
    return m_model->rowCount() + 1;
}

void PdoGrid::setGridRowCount(int rows) {
    m_model->setDataRows(rows - 1);
}

// The order of the arguments turns round here: grid (2, 3) is view row 2, column 1. Headings and
// row numbers have no index, so the colour and tool tip getters return an empty result for them.
QModelIndex PdoGrid::cellIndex(int column, int row) const {
    if (column < 1 || row < 1)
        return {};
    return model()->index(row - 1, column - 1);
}

QString PdoGrid::cellText(int column, int row) const {
    if (row == 0)
        return column == 0 ? m_cornerText : m_model->text(column, 0);
    // Row numbers are made up on request and not stored; beyond the last row the text is empty.
    if (column == 0)
        return row < gridRowCount() ? QString::number(row) : QString();
    return m_model->text(column, row);
}

void PdoGrid::setCellText(int column, int row, const QString &text) {
    if (row == 0)
        setHeading(column, text);
    else
        m_model->setText(column, row, text);
}

void PdoGrid::setHeading(int column, const QString &text) {
    if (column == 0) {
        m_cornerText = text;
        // The view does not know of m_cornerText, so the button must be told to repaint.
        if (auto *corner = findChild<QAbstractButton *>())
            corner->update();
        return;
    }
    m_model->setHeaderData(column - 1, Qt::Horizontal, text);
}

void PdoGrid::setGridColumnWidth(int column, int width) {
    if (column == 0) {
        verticalHeader()->setFixedWidth(width);
    } else if (column - 1 < m_columns.size()) {
        m_columns[column - 1].width = width;
        // For a hidden column the width is only noted; setGridColumnHidden applies it once the
        // column is shown.
        if (!isColumnHidden(column - 1))
            setColumnWidth(column - 1, width);
    }
}

// A hidden column keeps the width it will get back when shown.
int PdoGrid::gridColumnWidth(int column) const {
    if (column == 0)
        return verticalHeader()->width();
    if (column - 1 < m_columns.size() && isColumnHidden(column - 1))
        return m_columns[column - 1].width;
    return columnWidth(column - 1);
}

void PdoGrid::setGridColumnHidden(int column, bool hidden) {
    // Leaving early when nothing changes also protects the noted width: hiding a hidden column
    // again would read its width as 0 and store that.
    if (column < 1 || column - 1 >= m_columns.size() || isColumnHidden(column - 1) == hidden)
        return;
    // Read before hiding, so a column the user dragged to 120 comes back 120 wide.
    if (hidden)
        m_columns[column - 1].width = columnWidth(column - 1);
    setColumnHidden(column - 1, hidden);
    if (!hidden)
        setColumnWidth(column - 1, m_columns[column - 1].width);
}

bool PdoGrid::isGridColumnHidden(int column) const {
    return column >= 1 && isColumnHidden(column - 1);
}

QColor PdoGrid::cellBackground(int column, int row) const {
    const QModelIndex i = cellIndex(column, row);
    return i.isValid() ? i.data(Qt::BackgroundRole).value<QBrush>().color() : QColor();
}

QColor PdoGrid::cellForeground(int column, int row) const {
    const QModelIndex i = cellIndex(column, row);
    const QVariant v = i.isValid() ? i.data(Qt::ForegroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

QString PdoGrid::cellToolTip(int column, int row) const {
    const QModelIndex i = cellIndex(column, row);
    return i.isValid() ? i.data(Qt::ToolTipRole).toString() : QString();
}

int PdoGrid::currentGridRow() const {
    return currentIndex().isValid() ? currentIndex().row() + 1 : 1;
}

void PdoGrid::commitOpenEditor() {
    if (state() != QAbstractItemView::EditingState)
        return;
    // The open editor is taken to be the focus widget, provided it lies inside the grid; with the
    // focus elsewhere nothing is committed. NoHint closes it without opening the next cell.
    QWidget *editor = QApplication::focusWidget();
    if (editor && isAncestorOf(editor)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void PdoGrid::clearCells() {
    m_model->setCells(GridCells(gridColumnCount(), gridRowCount()));
}

GridCells PdoGrid::cells() const {
    GridCells g = m_model->cells();
    // The corner heading is held by the grid, so it is added to the copy here. setCells does not
    // take it back: m_cornerText changes through setHeading only.
    g.setText(0, 0, m_cornerText);
    return g;
}

void PdoGrid::setCells(const GridCells &g) {
    m_model->setCells(g);
}
