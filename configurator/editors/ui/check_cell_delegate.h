#pragma once

#include <QStyledItemDelegate>

// A check box centred in its cell. The cell keeps a text: "Y" shows the box ticked (any letter
// case), anything else unticked. Only a click or the space bar changes the text, to "Y" or "N",
// so a text read from a file stays as it was until the user sets the box.
class CheckCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static bool isTicked(const QString &text);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override {
        return nullptr;
    }

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    static QRect boxRect(const QStyleOptionViewItem &option);
};
