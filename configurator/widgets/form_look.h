#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>

class QLabel;
class QWidget;

// The one look shared by the configurator's windows.
namespace look {

inline QColor background() { return QColor(248, 247, 237); }
inline QColor textGrey() { return QColor(128, 128, 128); }

// Verdana at `points`, or a sans fallback where Verdana is not installed.
QFont verdana(int points = 8, bool bold = false);

// Background colour and font of a form.
void applyForm(QWidget *form);

// The title panel `P_Title` at the top of `form`: `L_SW_Code` (grey, 32 pixels) at 16, 8 over
// `L_SW_Desc` (grey, bold) at 16, 42. Returns the panel; its labels are found by objectName.
QWidget *addTitlePanel(QWidget *form, const QString &swCode, const QString &swDesc, int width,
                       int height = 64);

// A label with the given objectName placed at x, y.
QLabel *addLabel(QWidget *parent, const char *objectName, int x, int y, bool bold = false);

} // namespace look

// The flat picture button of the configurator: no frame until hovered, icon and caption
// left-aligned.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(QWidget *parent, const char *objectName, const QRect &geometry);
};
