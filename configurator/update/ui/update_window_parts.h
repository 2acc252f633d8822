#pragma once

#include "common/message_service.h"
#include "core/app_state.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "update/boot_command_line.h"
#include "update/firmware_image.h"

#include <array>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QStyle>
#include <QWidget>

// What the serial and the Ethernet update windows share: the fixed-size form with its title panel,
// the second page with the four operation boxes, and the button bar.
namespace update_window {

// The update button names the firmware image it will send. When the firmware is to be written and
// no image is found, says where it looked and returns false: no update program starts.
inline bool firmwareThere(QWidget *window, QWidget *updateButton, const AppState &state,
                          MessageService &messages, const QString &fileName, bool wanted) {
    const FirmwareImage image = findFirmware(state, fileName);
    updateButton->setToolTip(
        state.ownTexts.value(T::updateFirmwareFile).arg(QDir::toNativeSeparators(image.path)));
    if (!wanted || image.found)
        return true;
    messages.error(
        window,
        state.ownTexts.value(T::updateNoFirmware).arg(fileName, image.lookedIn.join(QStringLiteral(", "))));
    return false;
}

inline constexpr int clientW = 350;
inline constexpr int clientH = 233;
inline constexpr int buttonBarH = 40;

// A page is shown by placing and showing its controls and hiding the other page's.
inline void place(QWidget *w, int x, int y) {
    w->move(x, y);
    w->show();
}

// Returns the title panel's description label.
inline QLabel *setUpForm(QDialog *form, const char *name, const QString &swCode) {
    form->setObjectName(QString::fromLatin1(name));
    form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
    look::applyForm(form);
    form->setFixedSize(clientW, clientH);
    QWidget *title = look::addTitlePanel(form, swCode, QString(), clientW);
    return title->findChild<QLabel *>(QStringLiteral("L_SW_Desc"));
}

// The second page: what to update. The boxes start ticked and keep their ticks between showings.
struct OptionsPage {
    QLabel *L_Options;
    QCheckBox *CB_Firmware, *CB_Read_Firm, *CB_Conf, *CB_Read_Conf;

    explicit OptionsPage(QWidget *form)
        : L_Options(look::addLabel(form, "L_Options", 16, 75, true)),
          CB_Firmware(addCheck(form, "CB_Firmware")), CB_Read_Firm(addCheck(form, "CB_Read_Firm")),
          CB_Conf(addCheck(form, "CB_Conf")), CB_Read_Conf(addCheck(form, "CB_Read_Conf")) {}

    void setTexts(const QString &heading, const QString &firmware, const QString &readFirmware,
                  const QString &configuration, const QString &readConfiguration) const {
        L_Options->setText(heading);
        CB_Firmware->setText(firmware);
        CB_Read_Firm->setText(readFirmware);
        CB_Conf->setText(configuration);
        CB_Read_Conf->setText(readConfiguration);
        for (QWidget *w : widgets())
            w->adjustSize();
    }

    void show() const {
        place(L_Options, 16, 75);
        place(CB_Firmware, 36, 96);
        place(CB_Read_Firm, 56, 119);
        place(CB_Conf, 36, 142);
        place(CB_Read_Conf, 56, 165);
    }

    void hide() const {
        for (QWidget *w : widgets())
            w->hide();
    }

    BootOptions options() const {
        return {CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(),
                CB_Read_Conf->isChecked()};
    }

private:
    std::array<QWidget *, 5> widgets() const {
        return {L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf};
    }

    static QCheckBox *addCheck(QWidget *parent, const char *name) {
        auto *box = new QCheckBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        return box;
    }
};

struct ButtonBar {
    PictureButton *Btn_Cancel;
    PictureButton *Btn_Next;
    PictureButton *Btn_Update;
};

// A step button as wide as its caption needs in the language and font at hand, never narrower
// than its place; a button in the right half of the bar grows to the left.
inline void widenToCaption(QPushButton *b, int least) {
    const int width = std::max(least, b->sizeHint().width());
    const bool atRight = b->parentWidget() && b->geometry().center().x() > b->parentWidget()->width() / 2;
    const int x = atRight ? b->geometry().right() + 1 - width : b->x();
    b->setGeometry(x, b->y(), width, b->height());
}

// The captions of the button bar, each button fitted to its own.
inline void setButtonBarTexts(const ButtonBar &bar, const QString &cancel, const QString &next,
                              const QString &update) {
    bar.Btn_Cancel->setText(cancel);
    bar.Btn_Next->setText(next);
    bar.Btn_Update->setText(update);
    widenToCaption(bar.Btn_Cancel, 100);
    widenToCaption(bar.Btn_Next, 100);
    widenToCaption(bar.Btn_Update, 200);
}

// `P_Button` along the bottom of `form` with Cancel at the left and Next / Update at the right.
inline ButtonBar addButtonBar(QWidget *form) {
    auto *bar = new QWidget(form);
    bar->setObjectName(QStringLiteral("P_Button"));
    bar->setGeometry(0, clientH - buttonBarH, clientW, buttonBarH);
    ButtonBar b{new PictureButton(bar, "Btn_Cancel", QRect(16, 5, 100, 30)),
                new PictureButton(bar, "Btn_Next", QRect(clientW - 116, 5, 100, 30)),
                new PictureButton(bar, "Btn_Update", QRect(clientW - 216, 5, 200, 30))};
    b.Btn_Cancel->setIcon(form->style()->standardIcon(QStyle::SP_DialogCancelButton));
    b.Btn_Next->setIcon(form->style()->standardIcon(QStyle::SP_ArrowRight));
    b.Btn_Update->setIcon(form->style()->standardIcon(QStyle::SP_DialogApplyButton));
    return b;
}

} // namespace update_window
