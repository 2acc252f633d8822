/*
 * Shows a text cell as a check box and lets a click or the space bar flip its text. paint and
 * editorEvent both read the cell through isTicked, so a toggle starts from the state the user
 * sees. The new text goes straight to the model; no editor widget is involved.
 */
#include "editors/ui/check_cell_delegate.h"

#include "project/pdo_files.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

bool CheckCellDelegate::isTicked(const QString &text) {
    return PdoFiles::isOnTimer(text);
}

QRect CheckCellDelegate::boxRect(const QStyleOptionViewItem &option) {
    // An option can come without a widget; the application's style then stands in.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton box;
    // Just the size of this rectangle is used; its position belongs to a button layout, so
    // alignedRect places the box in the cell instead.
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, indicator.size(), option.rect);
}

void CheckCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The style still draws background, selection and focus; with the text left in, the letters
    // would show around the box.
    cell.text.clear();
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    QStyleOptionButton box;
    box.rect = boxRect(option);
    box.state =
        QStyle::State_Enabled | (isTicked(index.data().toString()) ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

bool CheckCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index) {
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release anywhere in the cell counts, not just on the box.
        toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true; // no line editor in this column
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    }
    if (!toggle)
        return false;
    const bool ticked = isTicked(index.data().toString());
    // Empty text counts as unticked, so its first toggle writes "Y" and the next one "N".
    return model->setData(index, ticked ? QStringLiteral("N") : QStringLiteral("Y"), Qt::EditRole);
}
