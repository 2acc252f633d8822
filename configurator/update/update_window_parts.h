#pragma once

#include "form_look.h"

#include <QCheckBox>
#include <QStyle>
#include <QWidget>

// What the serial and the Ethernet update windows share: their size, the four operation boxes and
// the button bar.
namespace update_window {

inline constexpr int Client_W = 350;
inline constexpr int Client_H = 233;
inline constexpr int Button_Bar_H = 40;

// The operation boxes start ticked.
inline QCheckBox *addCheck(QWidget *parent, const char *name) {
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

struct Button_Bar {
    PictureButton *Btn_Cancel;
    PictureButton *Btn_Next;
    PictureButton *Btn_Update;
};

// `P_Button` along the bottom of `form` with Cancel at the left and Next / Update at the right.
inline Button_Bar addButtonBar(QWidget *form) {
    auto *bar = new QWidget(form);
    bar->setObjectName(QStringLiteral("P_Button"));
    bar->setGeometry(0, Client_H - Button_Bar_H, Client_W, Button_Bar_H);
    Button_Bar b{new PictureButton(bar, "Btn_Cancel", QRect(16, 5, 100, 30)),
                 new PictureButton(bar, "Btn_Next", QRect(Client_W - 116, 5, 100, 30)),
                 new PictureButton(bar, "Btn_Update", QRect(Client_W - 216, 5, 200, 30))};
    b.Btn_Cancel->setIcon(form->style()->standardIcon(QStyle::SP_DialogCancelButton));
    b.Btn_Next->setIcon(form->style()->standardIcon(QStyle::SP_ArrowRight));
    b.Btn_Update->setIcon(form->style()->standardIcon(QStyle::SP_DialogApplyButton));
    return b;
}

} // namespace update_window
