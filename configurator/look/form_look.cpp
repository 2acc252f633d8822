/*
 * Gives the windows their common font, colours, labels, panels and flat buttons, and shortens
 * texts that are too wide for their place. Widgets made here belong to the parent passed in, which
 * deletes them. Both setFitting functions measure with the widget's present font, so the font has
 * to be set before they are called, and they must be called again when the text, font or width
 * changes.
 */
#include "look/form_look.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

namespace look {

QFont verdana(int points, bool bold) {
    QFont font(QStringLiteral("Verdana"), points);
    // Where Verdana is missing the closest wide sans face keeps texts from clipping.
    font.setFamilies(
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

void applyForm(QWidget *form) {
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, background());
    form->setPalette(pal);
    // A child widget paints its own Window colour only with this set.
    form->setAutoFillBackground(true);
    form->setFont(verdana());
}

QLabel *addLabel(QWidget *parent, const char *objectName, int x, int y, bool bold) {
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // Names of folders and files and translated texts are shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, textGrey());
    label->setPalette(pal);
    // Otherwise the label has no font of its own and follows its parent's.
    if (bold)
        label->setFont(verdana(8, true));
    return label;
}

QWidget *addTitlePanel(QWidget *form, const QString &swCode, const QString &swDesc, int width, int height) {
    auto *panel = new QWidget(form);
    panel->setObjectName(QStringLiteral("P_Title"));
    panel->setGeometry(0, 0, width, height);

    QLabel *code = addLabel(panel, "L_SW_Code", 16, 8);
    QFont big = verdana();
    // Replaces the point size, so the height in pixels does not depend on the screen's resolution.
    big.setPixelSize(32);
    code->setFont(big);
    code->setText(swCode);
    // The label is in no layout, so it must be sized by hand once font and text are set.
    code->adjustSize();

    QLabel *desc = addLabel(panel, "L_SW_Desc", 16, 42, true);
    desc->setText(swDesc);
    desc->adjustSize();
    return panel;
}

QWidget *addButtonPanel(QWidget *form, int width, int formHeight, int height) {
    auto *panel = new QWidget(form);
    panel->setObjectName(QStringLiteral("P_Button"));
    panel->setGeometry(0, formHeight - height, width, height);
    return panel;
}

QString plainToolTip(const QString &text) {
    // Text that looks like markup is escaped so that its tags show as characters; other text
    // passes unchanged.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void setFittingText(QLabel *label, const QString &text, int maxWidth) {
    const QFontMetrics fm(label->font());
    const bool fits = fm.horizontalAdvance(text) <= maxWidth;
    label->setText(fits ? text : fm.elidedText(text, Qt::ElideRight, maxWidth));
    // Clearing the tip matters when a label is reused, or a short text would keep the tip of the
    // long one before it.
    label->setToolTip(fits ? QString() : plainToolTip(text));
}

void setFittingCaption(QPushButton *button, const QString &text) {
    // The full caption goes in first because sizeHint() is computed from the caption the button
    // holds.
    button->setText(text);
    const int room = button->width();
    int over = button->sizeHint().width() - room;
    if (over <= 0) {
        button->setToolTip(QString());
        return;
    }
    // With a caption 120 wide, a hint of 150 and a button of 106, 44 pixels are over and the
    // caption gets 76.
    const QFontMetrics fm(button->font());
    // The style's own margins around the caption stay; only the caption shrinks.
    int textRoom = fm.horizontalAdvance(text) - over;
    QString shown;
    // The hint need not shrink exactly as computed, so the caption loses 2 more pixels per round
    // until it fits. The loop also ends when no room is left.
    do {
        shown = fm.elidedText(text, Qt::ElideRight, std::max(textRoom, 0));
        button->setText(shown);
        textRoom -= 2;
    } while (button->sizeHint().width() > room && textRoom > 0);
    button->setToolTip(plainToolTip(text));
}

void centreOnScreen(QWidget *window) {
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame includes the title bar and borders, and move() places that frame too, so the whole
    // window is centred.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace look

PictureButton::PictureButton(QWidget *parent, const char *objectName, const QRect &geometry)
    : QPushButton(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setGeometry(geometry);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 4px; border: none; }"
                                 "QPushButton:hover { border: 1px solid #c0c0c0; }"));
}

PictureButton::PictureButton(QWidget *parent, const char *objectName, const QRect &geometry,
                             look::IconKind icon, int iconSize)
    : PictureButton(parent, objectName, geometry) {
    setIcon(look::icon(icon));
    setIconSize(QSize(iconSize, iconSize));
}
