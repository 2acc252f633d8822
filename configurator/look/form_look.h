#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>

#include "look/icons.h"

class QLabel;
class QWidget;

// The one look shared by the configurator's windows.
namespace look {

inline QColor background() {
    return QColor(248, 247, 237);
}
inline QColor textGrey() {
    return QColor(128, 128, 128);
}

// Verdana at `points`, or a sans fallback where Verdana is not installed.
QFont verdana(int points = 8, bool bold = false);

// Background colour and font of a form.
void applyForm(QWidget *form);

// The title panel `P_Title` at the top of `form`: `L_SW_Code` (grey, 32 pixels) at 16, 8 over
// `L_SW_Desc` (grey, bold) at 16, 42. Returns the panel; its labels are found by objectName.
QWidget *addTitlePanel(QWidget *form, const QString &swCode, const QString &swDesc, int width,
                       int height = 64);

// The button bar `P_Button` along the bottom of `form`, `height` pixels tall. Callers place the
// buttons in it and keep it at the bottom when the form resizes.
QWidget *addButtonPanel(QWidget *form, int width, int formHeight, int height = 44);

// Centres a top-level window on its screen.
void centreOnScreen(QWidget *window);

// A tool tip showing `text` as it stands: tool tips take markup when they see some.
QString plainToolTip(const QString &text);

// Shows `text` in `label`, cut to `maxWidth` pixels with an ellipsis when it is wider; then the
// whole text is the label's tool tip (otherwise it has none). The label's size stays.
void setFittingText(QLabel *label, const QString &text, int maxWidth);

// The same for a button's caption within the button's present width, beside its icon.
void setFittingCaption(QPushButton *button, const QString &text);

// A plain-text label with the given objectName placed at x, y.
QLabel *addLabel(QWidget *parent, const char *objectName, int x, int y, bool bold = false);

} // namespace look

// The flat picture button of the configurator: no frame until hovered, icon and caption
// left-aligned.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(QWidget *parent, const char *objectName, const QRect &geometry);
    // The same with one of the configurator's icons, `iconSize` pixels square.
    PictureButton(QWidget *parent, const char *objectName, const QRect &geometry, look::IconKind icon,
                  int iconSize = 24);
};
