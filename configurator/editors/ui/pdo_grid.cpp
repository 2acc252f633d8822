#include "editors/ui/pdo_grid.h"

#include "editors/ui/check_cell_delegate.h"
#include "project/grid_cells.h"
#include "project/int_text.h"
#include "project/pdo_files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {

constexpr int kCobIdColumn = 1;
constexpr int kNumberWidth = 40;
const QColor kDuplicateText(200, 0, 0);

} // namespace

PdoGrid::PdoGrid(QWidget *parent, const QList<Column> &columns) : QTableWidget(parent), m_columns(columns) {
    setObjectName(QStringLiteral("ASG"));
    setColumnCount(int(columns.size()));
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
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // The corner over the row numbers carries column 0's heading.
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_marking && item->column() == kCobIdColumn - 1)
            markCobIds();
    });
}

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
    return QTableWidget::eventFilter(watched, event);
}

void PdoGrid::setGridRowCount(int rows) {
    const int data = qMax(rows - 1, 0);
    const int before = rowCount();
    setRowCount(data);
    for (int r = before; r < data; ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            auto *item = new QTableWidgetItem;
            item->setBackground(m_columns[c].background);
            if (m_columns[c].checkBox)
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r, c, item);
        }
    }
}

QTableWidgetItem *PdoGrid::itemAt(int column, int row) const {
    if (column < 1 || row < 1)
        return nullptr;
    return item(row - 1, column - 1);
}

QString PdoGrid::cellText(int column, int row) const {
    if (row == 0) {
        if (column == 0)
            return m_cornerText;
        const QTableWidgetItem *h = horizontalHeaderItem(column - 1);
        return h ? h->text() : QString();
    }
    if (column == 0)
        return row <= rowCount() ? QString::number(row) : QString();
    const QTableWidgetItem *i = itemAt(column, row);
    return i ? i->text() : QString();
}

void PdoGrid::setCellText(int column, int row, const QString &text) {
    if (row == 0) {
        setHeading(column, text);
        return;
    }
    if (QTableWidgetItem *i = itemAt(column, row))
        i->setText(text);
}

void PdoGrid::setHeading(int column, const QString &text) {
    if (column == 0) {
        m_cornerText = text;
        if (auto *corner = findChild<QAbstractButton *>())
            corner->update();
        return;
    }
    if (column - 1 < columnCount())
        setHorizontalHeaderItem(column - 1, new QTableWidgetItem(text));
}

void PdoGrid::setGridColumnWidth(int column, int width) {
    if (column == 0) {
        verticalHeader()->setFixedWidth(width);
    } else if (column - 1 < m_columns.size()) {
        m_columns[column - 1].width = width;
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
    if (column < 1 || column - 1 >= m_columns.size() || isColumnHidden(column - 1) == hidden)
        return;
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
    const QTableWidgetItem *i = itemAt(column, row);
    return i ? i->background().color() : QColor();
}

QColor PdoGrid::cellForeground(int column, int row) const {
    const QTableWidgetItem *i = itemAt(column, row);
    return i && i->foreground().style() != Qt::NoBrush ? i->foreground().color() : QColor();
}

QString PdoGrid::cellToolTip(int column, int row) const {
    const QTableWidgetItem *i = itemAt(column, row);
    return i ? i->toolTip() : QString();
}

int PdoGrid::currentGridRow() const {
    return currentRow() < 0 ? 1 : currentRow() + 1;
}

void PdoGrid::commitOpenEditor() {
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget *editor = QApplication::focusWidget();
    if (editor && isAncestorOf(editor)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void PdoGrid::clearCells() {
    m_marking = true;
    for (int r = 1; r < gridRowCount(); ++r)
        for (int c = 1; c < gridColumnCount(); ++c)
            setCellText(c, r, QString());
    m_marking = false;
    markCobIds();
}

GridCells PdoGrid::cells() const {
    GridCells g(gridColumnCount(), gridRowCount());
    for (int r = 0; r < gridRowCount(); ++r)
        for (int c = 0; c < gridColumnCount(); ++c)
            g.setText(c, r, cellText(c, r));
    return g;
}

void PdoGrid::setCells(const GridCells &g) {
    m_marking = true;
    for (int r = 1; r < gridRowCount(); ++r)
        for (int c = 1; c < gridColumnCount(); ++c)
            setCellText(c, r, g.text(c, r));
    m_marking = false;
    markCobIds();
}

void PdoGrid::setSameCobIdText(const QString &text) {
    m_sameCobIdText = text;
    markCobIds();
}

// Equal Cob-IDs are allowed, but easily typed by mistake: mark them, and show every value in
// decimal and hexadecimal.
void PdoGrid::markCobIds() {
    m_marking = true;
    QHash<qint32, QList<int>> rowsByValue;
    for (int r = 1; r < gridRowCount(); ++r) {
        const QString t = cellText(kCobIdColumn, r);
        if (PdoFiles::isBlankCobId(t))
            continue;
        if (const std::optional<qint32> v = parseIntText(t))
            rowsByValue[*v] << r;
    }
    for (int r = 1; r < gridRowCount(); ++r) {
        QTableWidgetItem *i = itemAt(kCobIdColumn, r);
        if (!i)
            continue;
        const std::optional<qint32> v =
            PdoFiles::isBlankCobId(i->text()) ? std::nullopt : parseIntText(i->text());
        QString tip;
        QList<int> others;
        if (v) {
            tip = QStringLiteral("%1 = 0x%2").arg(*v).arg(QString::number(quint32(*v), 16).toUpper());
            others = rowsByValue.value(*v);
            others.removeAll(r);
        }
        if (!others.isEmpty()) {
            QStringList rows;
            for (int o : others)
                rows << QString::number(o);
            tip += u'\n' + m_sameCobIdText.arg(rows.join(QLatin1String(", ")));
            i->setForeground(kDuplicateText);
        } else {
            i->setForeground(QBrush());
        }
        i->setToolTip(tip);
    }
    m_marking = false;
}
