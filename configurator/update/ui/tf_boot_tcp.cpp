/*
 * Runs the Ethernet update as a two-page dialog whose pages share one form: controls are shown and
 * hidden rather than created anew. Each time the program shows the window, it returns to the
 * address page and drops the previous check result. A successful device check sets
 * `m_Esegui_Ping`, which Next requires before it shows the options. Next also stores the address
 * in the shared application state for later showings. Update then looks for the firmware image, if
 * it is wanted, and hands the updater's path and arguments to the start function.
 */
#include "update/ui/tf_boot_tcp.h"

#include "common/device_profile.h"
#include "common/numeric_ipv4.h"
#include "core/app_state.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "update/boot_command_line.h"
#include "update/firmware_image.h"
#include "update/pinger.h"
#include "update/ui/update_window_parts.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QThread>

namespace {

using namespace update_window;

QLineEdit *addOctet(QWidget *parent, const char *name) {
    auto *edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->resize(45, 21);
    return edit;
}

} // namespace

TFBootTCP::TFBootTCP(AppState &state, WindowServices services, Pinger &pinger, StartProgramFn startProgram,
                     QWidget *parent)
    : QDialog(parent), m_state(state), m_services(services), m_pinger(pinger),
      m_startProgram(std::move(startProgram)), L_SW_Desc(setUpForm(this, "FBootTCP", m_state.SW_Code)),
      m_page2(this) {
    L_IP_Address = look::addLabel(this, "L_IP_Address", 16, 75, true);
    E_IP1 = addOctet(this, "E_IP1");
    E_IP2 = addOctet(this, "E_IP2");
    E_IP3 = addOctet(this, "E_IP3");
    E_IP4 = addOctet(this, "E_IP4");
    Label2 = look::addLabel(this, "Label2", 83, 105, true);
    Label3 = look::addLabel(this, "Label3", 139, 105, true);
    Label4 = look::addLabel(this, "Label4", 195, 105, true);
    // The dots are the same in every language, so they are set once here and not in `Set_Lang`.
    for (QLabel *dot : {Label2, Label3, Label4}) {
        dot->setText(QStringLiteral("."));
        dot->adjustSize();
    }
    // The last octet has no field after it, so it needs no filter and a dot typed there takes the
    // ordinary path.
    for (QLineEdit *e : {E_IP1, E_IP2, E_IP3})
        e->installEventFilter(this);
    L_Ping = look::addLabel(this, "L_Ping", 16, 136, true);
    Btn_Ping = new PictureButton(this, "Btn_Ping", QRect(35, 155, 100, 30));
    Btn_Ping->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    LPing = look::addLabel(this, "LPing", 151, 163, true);

    const ButtonBar bar = addButtonBar(this);
    Btn_Cancel = bar.Btn_Cancel;
    Btn_Next = bar.Btn_Next;
    Btn_Update = bar.Btn_Update;

    connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::LbButton1Click);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootTCP::LbButton2Click);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootTCP::LbButton4Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must come after all the controls exist, because it writes to the labels, the option boxes
    // and the buttons.
    Set_Lang();
}

// Can be called again after a language change. The address prompt is not among these texts:
// `FormShow` sets it.
void TFBootTCP::Set_Lang() {
    const QStringList &t = m_state.SL_Lang;
    // A language list that is too short gives an empty caption instead of an index out of range.
    auto text = [&t](int i) { return i < t.size() ? t.at(i) : QString(); };
    setWindowTitle(text(L::tcpTitle));
    L_SW_Desc->setText(text(L::tcpTitle));
    L_Ping->setText(text(L::tcpCheckConnection));
    Btn_Ping->setText(text(L::tcpPing));
    m_page2.setTexts(text(L::tcpOptions), text(L::tcpFirmware), text(L::tcpReadFirmware),
                     text(L::tcpConfiguration), text(L::tcpReadConfiguration));
    // Also refits the button widths. Update spans x 134 to 333 at first; a caption needing 240
    // pixels moves its left edge to 94 and keeps the right edge.
    update_window::setButtonBarTexts({Btn_Cancel, Btn_Next, Btn_Update}, text(L::tcpCancel), text(L::tcpNext),
                                     text(L::tcpUpdate));
    for (QWidget *w : {L_SW_Desc, L_Ping})
        w->adjustSize();
}

// A spontaneous show event comes from the window system, for example on restoring a minimised
// window. It must not throw the user back to the first page or discard the check.
void TFBootTCP::showEvent(QShowEvent *event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Undoes what `LbButton2Click` did in an earlier showing: page 1 controls are placed and shown
// again, page 2 and Update are hidden.
void TFBootTCP::FormShow() {
    place(L_IP_Address, 16, 75);
    place(E_IP1, 35, 97);
    place(E_IP2, 91, 97);
    place(E_IP3, 147, 97);
    place(E_IP4, 203, 97);
    place(Label2, 83, 105);
    place(Label3, 139, 105);
    place(Label4, 195, 105);
    place(L_Ping, 16, 136);
    place(Btn_Ping, 35, 155);
    LPing->clear();
    place(LPing, 151, 163);
    Btn_Cancel->show();
    Btn_Next->show();
    m_page2.hide();
    Btn_Update->hide();

    // If the remembered address does not parse, the fields keep what they hold. The indexing below
    // relies on `numericIPv4Text` giving four parts separated by dots.
    quint32 lastIp = 0;
    if (parseNumericIPv4(m_state.Last_IP, lastIp)) {
        const QStringList parts = numericIPv4Text(lastIp).split(u'.');
        E_IP1->setText(parts[0]);
        E_IP2->setText(parts[1]);
        E_IP3->setText(parts[2]);
        E_IP4->setText(parts[3]);
    }
    L_IP_Address->setText(m_state.SL_Lang.value(L::tcpIpPrompt) + QStringLiteral(" ZU48260"));
    L_IP_Address->adjustSize();
    // A check counts for one showing of the window; Next is refused until a new one succeeds.
    m_Esegui_Ping = false;
    E_IP1->selectAll(); // so a new address can be typed straight over the remembered one
}

bool TFBootTCP::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral(".")) {
        QLineEdit *next = watched == E_IP1   ? E_IP2
                          : watched == E_IP2 ? E_IP3
                          : watched == E_IP3 ? E_IP4
                                             : nullptr;
        if (next) {
            // The next octet's text is selected, so typing replaces a remembered address.
            if (next->isVisible() && next->isEnabled()) {
                next->setFocus(Qt::TabFocusReason);
                next->selectAll();
            }
            // The dot is consumed even when the next field cannot take the focus, so it does not
            // end up in an octet.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TFBootTCP::typedAddress() const {
    return E_IP1->text() + u'.' + E_IP2->text() + u'.' + E_IP3->text() + u'.' + E_IP4->text();
}

void TFBootTCP::showResult(const QString &text, const QColor &colour) {
    QPalette pal = LPing->palette();
    pal.setColor(QPalette::WindowText, colour);
    LPing->setPalette(pal);
    LPing->setText(text);
    LPing->adjustSize();
}

// Waits in a local event loop, so the method returns only after the result is shown, although the
// window stays responsive meanwhile.
void TFBootTCP::LbButton1Click() {
    // Cleared before the check starts, so an earlier success does not survive a check that fails.
    m_Esegui_Ping = false;
    ping_ = 0;
    const QString address = typedAddress();

    // The echoes block, so they run on a worker while this window keeps painting; the buttons
    // stay off meanwhile so a second check cannot start inside the first.
    DeviceCheckOutcome outcome;
    // `outcome` is captured by reference and must outlive the worker; the address and the settings
    // are copies, so edits during the check do not reach it.
    QThread *worker = QThread::create([this, &outcome, address, settings = m_checkSettings] {
        outcome = runDeviceCheck(m_pinger, address, settings);
    });
    QEventLoop loop;
    // The signal is emitted in the worker's thread and therefore queued to this one. A worker that
    // ends before `exec` starts still ends the loop.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    Btn_Ping->setEnabled(false);
    Btn_Next->setEnabled(false);
    worker->start();
    loop.exec();
    // `finished` is emitted shortly before the thread has really ended. Deleting a `QThread` that
    // is still running aborts the program, and `outcome` may be read only after this.
    worker->wait();
    delete worker;
    Btn_Ping->setEnabled(true);
    Btn_Next->setEnabled(true);

    using R = DeviceCheckOutcome::Result;
    switch (outcome.result) {
    case R::Found:
        ping_ = 1;
        m_Esegui_Ping = true;
        showResult(m_state.SL_Lang.value(L::tcpDeviceFound), QColor(Qt::darkGreen));
        break;
    case R::NotFound:
        ping_ = 2;
        showResult(m_state.SL_Lang.value(L::tcpDeviceNotFound), QColor(Qt::red));
        break;
    // `ping_` stays 0 here: the check gave no verdict on the device.
    case R::Error:
        showResult(m_state.SL_Lang.value(L::tcpErrCheckIp), QColor(Qt::red));
        break;
    }
}

void TFBootTCP::LbButton2Click() {
    if (!m_Esegui_Ping) {
        m_services.messages.error(this, m_state.SL_Lang.value(L::tcpErrNotInNetwork));
        return;
    }
    for (QWidget *w :
         std::initializer_list<QWidget *>{L_IP_Address, E_IP1, E_IP2, E_IP3, E_IP4, Label2, Label3, Label4,
                                          L_Ping, Btn_Ping, LPing, Btn_Cancel, Btn_Next})
        w->hide();
    m_page2.show();
    // Update takes the place at the left that Cancel has just left; its y is relative to the
    // button bar and stays the same.
    place(Btn_Update, 16, Btn_Update->y());
    // With `wanted` false this only fills in the tooltip with the image's path; a missing image is
    // not reported until Update is clicked.
    update_window::firmwareThere(this, Btn_Update, m_state, m_services.messages,
                                 boot_command_line::ethernetFirmwareName(), false);
    m_state.Last_IP = typedAddress();
}

// Reads the octet fields even while they are hidden on page 2, and finds the image folder afresh
// on each call.
QStringList TFBootTCP::commandLine() const {
    return boot_command_line::Tcp(typedAddress(), m_page2.options(),
                                  findFirmware(m_state, boot_command_line::ethernetFirmwareName()).folder(),
                                  m_state.Project_Dir);
}

// The image is looked up again because the boxes may have changed since Next. With the firmware
// box unticked a missing image does not stop the update.
void TFBootTCP::LbButton4Click() {
    if (!update_window::firmwareThere(this, Btn_Update, m_state, m_services.messages,
                                      boot_command_line::ethernetFirmwareName(), m_page2.options().Firmware))
        return;
    if (m_startProgram)
        m_startProgram(
            boot_command_line::programPath(
                m_state.Exe_Dir,
                QString::fromLatin1(DeviceProfiles::forLink(DeviceProfiles::Link::Ethernet).updater)),
            commandLine(), 0);
}
