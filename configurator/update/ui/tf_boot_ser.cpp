/*
 * Shows a two-page dialog that takes the user from choosing a serial port to starting the serial
 * update program. Each showing refills the port list and returns to page 1; Next checks that a
 * port is chosen and swaps the pages, and Update checks the firmware image before it starts the
 * program. Nothing is stored between the pages: the command line is put together at the Update
 * click from the combo box, the tick marks and the shared state.
 */
#include "update/ui/tf_boot_ser.h"

#include "common/device_profile.h"
#include "core/app_state.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "update/boot_command_line.h"
#include "update/firmware_image.h"
#include "update/ui/update_window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QShowEvent>
#include <QStyle>

using namespace update_window;

TFBootSer::TFBootSer(AppState &state, WindowServices services, PortLister &ports, StartProgramFn startProgram,
                     QWidget *parent)
    : QDialog(parent), m_state(state), m_services(services), m_ports(ports),
      m_startProgram(std::move(startProgram)), L_SW_Desc(setUpForm(this, "FBootSer", m_state.SW_Code)),
      m_page2(this) {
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

    const ButtonBar bar = addButtonBar(this);
    Btn_Cancel = bar.Btn_Cancel;
    Btn_Next = bar.Btn_Next;
    Btn_Update = bar.Btn_Update;

    connect(Btn_COM_List, &QPushButton::clicked, this, &TFBootSer::Btn_COM_ListClick);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootSer::Btn_NextClick);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootSer::Btn_UpdateClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must stay last, because it writes to the controls created above.
    Set_Lang();
}

void TFBootSer::Set_Lang() {
    const QStringList &t = m_state.SL_Lang;
    // A text list that is too short gives an empty caption instead of an index out of range.
    auto text = [&t](int i) { return i < t.size() ? t.at(i) : QString(); };
    setWindowTitle(text(L::serTitle));
    L_SW_Desc->setText(text(L::serDesc));
    L_Steps1->setText(text(L::serStepsHeading));
    L_Steps2->setText(text(L::serStepTurnOff));
    L_Steps3->setText(text(L::serStepBootMode));
    L_Steps4->setText(text(L::serStepSelectPort));
    L_Steps5->setText(text(L::serStepTurnOn));
    Btn_COM_List->setToolTip(text(L::serRefreshPorts));
    m_page2.setTexts(text(L::serOptions), text(L::serFirmware), text(L::serReadFirmware),
                     text(L::serConfiguration), text(L::serReadConfiguration));
    update_window::setButtonBarTexts({Btn_Cancel, Btn_Next, Btn_Update}, text(L::serCancel), text(L::serNext),
                                     text(L::serUpdate));
    // Labels do not resize themselves when their text changes, so a longer translation would be
    // cut off.
    for (QWidget *w :
         std::initializer_list<QWidget *>{L_SW_Desc, L_Steps1, L_Steps2, L_Steps3, L_Steps4, L_Steps5})
        w->adjustSize();
}

QList<PortLister::Port> TFBootSer::EnumPorts() {
    return m_ports.EnumPorts();
}

// Drops the user's choice: after a refill the first port is selected, or none if the list is
// empty. The name is shown, while the path kept as item data goes to the update program.
void TFBootSer::update_ComPort() {
    CB_Com->clear();
    for (const PortLister::Port &p : EnumPorts())
        CB_Com->addItem(p.name, p.path);
    if (CB_Com->count() > 0)
        CB_Com->setCurrentIndex(0);
}

void TFBootSer::Btn_COM_ListClick() {
    update_ComPort();
}

void TFBootSer::showEvent(QShowEvent *event) {
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. They must not throw the user back to page 1.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFBootSer::FormShow() {
    update_ComPort();
    // Brings back the controls that Btn_NextClick hid. The tick marks are not touched, so they
    // outlast a closed window.
    place(L_Steps1, 16, 75);
    place(L_Steps2, 36, 93);
    place(L_Steps3, 36, 112);
    place(L_Steps4, 36, 131);
    place(L_Steps5, 36, 176);
    place(CB_Com, 54, 151);
    place(Btn_COM_List, 209, 148);
    Btn_Cancel->show();
    Btn_Next->show();
    m_page2.hide();
    Btn_Update->hide();
}

void TFBootSer::Btn_NextClick() {
    // The text is empty when no port was found, and the user then stays on page 1 and can refresh.
    if (CB_Com->currentText().isEmpty()) {
        m_services.messages.error(this, m_state.SL_Lang.value(L::serErrSelectPort));
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{L_Steps1, L_Steps2, L_Steps3, L_Steps4, L_Steps5,
                                                       CB_Com, Btn_COM_List, Btn_Cancel, Btn_Next})
        w->hide();
    m_page2.show();
    place(Btn_Update, 16, Btn_Update->y());
    // The result is not used: page 2 opens even without an image, since the user may untick the
    // firmware. With false as the last argument a missing image raises no box yet.
    update_window::firmwareThere(this, Btn_Update, m_state, m_services.messages,
                                 boot_command_line::serialFirmwareName(), false);
}

QStringList TFBootSer::commandLine() const {
    // The image is looked up again at each call, so a file added since the page opened is found.
    return boot_command_line::Serial(CB_Com->currentData().toString(), m_page2.options(),
                                     findFirmware(m_state, boot_command_line::serialFirmwareName()).folder(),
                                     m_state.Project_Dir);
}

void TFBootSer::Btn_UpdateClick() {
    // Here the firmware tick decides whether a missing image stops the start.
    if (!update_window::firmwareThere(this, Btn_Update, m_state, m_services.messages,
                                      boot_command_line::serialFirmwareName(), m_page2.options().Firmware))
        return;
    // Calling an empty std::function would throw, so a window built without a start function does
    // nothing here.
    if (m_startProgram)
        m_startProgram(
            boot_command_line::programPath(
                m_state.Exe_Dir,
                QString::fromLatin1(DeviceProfiles::forLink(DeviceProfiles::Link::Serial).updater)),
            commandLine(), 0);
}
