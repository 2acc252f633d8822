#include "update/ui/tf_boot_ser.h"

#include "core/app_state.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "update/boot_command_line.h"
#include "update/ui/update_window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QShowEvent>
#include <QStyle>

using namespace update_window;

TFBootSer::TFBootSer(AppState &state, WindowServices services, Port_Lister &ports,
                     Start_Program_Fn startProgram, QWidget *parent)
    : QDialog(parent), state_(state), m_services(services), ports_(ports),
      startProgram_(std::move(startProgram)), L_SW_Desc(setUpForm(this, "FBootSer", state_.SW_Code)),
      page2_(this) {
    L_Steps1 = look::addLabel(this, "L_Steps1", 16, 75, true);
    L_Steps2 = look::addLabel(this, "L_Steps2", 36, 93);
    L_Steps3 = look::addLabel(this, "L_Steps3", 36, 112);
    L_Steps4 = look::addLabel(this, "L_Steps4", 36, 131);
    L_Steps5 = look::addLabel(this, "L_Steps5", 36, 176);
    CB_Com = new QComboBox(this);
    CB_Com->setObjectName(QStringLiteral("CB_Com"));
    CB_Com->setGeometry(54, 151, 145, 21);
    Btn_COM_List = new PictureButton(this, "Btn_COM_List", QRect(209, 148, 26, 26));
    Btn_COM_List->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    const Button_Bar bar = addButtonBar(this);
    Btn_Cancel = bar.Btn_Cancel;
    Btn_Next = bar.Btn_Next;
    Btn_Update = bar.Btn_Update;

    connect(Btn_COM_List, &QPushButton::clicked, this, &TFBootSer::Btn_COM_ListClick);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootSer::Btn_NextClick);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootSer::Btn_UpdateClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void TFBootSer::Set_Lang() {
    const QStringList &t = state_.SL_Lang;
    auto text = [&t](int i) { return i < t.size() ? t.at(i) : QString(); };
    setWindowTitle(text(L::Ser_Title));
    L_SW_Desc->setText(text(L::Ser_Desc));
    L_Steps1->setText(text(L::Ser_Steps_Heading));
    L_Steps2->setText(text(L::Ser_Step_Turn_Off));
    L_Steps3->setText(text(L::Ser_Step_Boot_Mode));
    L_Steps4->setText(text(L::Ser_Step_Select_Port));
    L_Steps5->setText(text(L::Ser_Step_Turn_On));
    Btn_COM_List->setToolTip(text(L::Ser_Refresh_Ports));
    page2_.setTexts(text(L::Ser_Options), text(L::Ser_Firmware), text(L::Ser_Read_Firmware),
                    text(L::Ser_Configuration), text(L::Ser_Read_Configuration));
    Btn_Cancel->setText(text(L::Ser_Cancel));
    Btn_Next->setText(text(L::Ser_Next));
    Btn_Update->setText(text(L::Ser_Update));
    for (QWidget *w :
         std::initializer_list<QWidget *>{L_SW_Desc, L_Steps1, L_Steps2, L_Steps3, L_Steps4, L_Steps5})
        w->adjustSize();
}

QList<Port_Lister::Port> TFBootSer::EnumPorts() {
    return ports_.EnumPorts();
}

void TFBootSer::update_ComPort() {
    CB_Com->clear();
    for (const Port_Lister::Port &p : EnumPorts())
        CB_Com->addItem(p.name, p.path);
    if (CB_Com->count() > 0)
        CB_Com->setCurrentIndex(0);
}

void TFBootSer::Btn_COM_ListClick() {
    update_ComPort();
}

void TFBootSer::showEvent(QShowEvent *event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFBootSer::FormShow() {
    update_ComPort();
    place(L_Steps1, 16, 75);
    place(L_Steps2, 36, 93);
    place(L_Steps3, 36, 112);
    place(L_Steps4, 36, 131);
    place(L_Steps5, 36, 176);
    place(CB_Com, 54, 151);
    place(Btn_COM_List, 209, 148);
    Btn_Cancel->show();
    Btn_Next->show();
    page2_.hide();
    Btn_Update->hide();
}

void TFBootSer::Btn_NextClick() {
    if (CB_Com->currentText().isEmpty()) {
        m_services.messages.error(this, state_.SL_Lang.value(L::Ser_Err_Select_Port));
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{L_Steps1, L_Steps2, L_Steps3, L_Steps4, L_Steps5,
                                                       CB_Com, Btn_COM_List, Btn_Cancel, Btn_Next})
        w->hide();
    page2_.show();
    place(Btn_Update, 16, Btn_Update->y());
}

QStringList TFBootSer::Command_Line() const {
    return boot_command_line::Serial(CB_Com->currentData().toString(), page2_.options(), state_.Master_Dir,
                                     state_.Project_Dir);
}

void TFBootSer::Btn_UpdateClick() {
    if (startProgram_)
        startProgram_(boot_command_line::Program_Path(state_.Exe_Dir, QStringLiteral("Ser_48260_Update")),
                      Command_Line(), 0);
}
