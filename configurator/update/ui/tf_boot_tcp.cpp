#include "update/ui/tf_boot_tcp.h"

#include "core/app_state.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "update/boot_command_line.h"
#include "update/ip_address.h"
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

TFBootTCP::TFBootTCP(AppState &state, WindowServices services, Pinger &pinger, Start_Program_Fn startProgram,
                     QWidget *parent)
    : QDialog(parent), state_(state), m_services(services), pinger_(pinger),
      startProgram_(std::move(startProgram)), L_SW_Desc(setUpForm(this, "FBootTCP", state_.SW_Code)),
      page2_(this) {
    L_IP_Address = look::addLabel(this, "L_IP_Address", 16, 75, true);
    E_IP1 = addOctet(this, "E_IP1");
    E_IP2 = addOctet(this, "E_IP2");
    E_IP3 = addOctet(this, "E_IP3");
    E_IP4 = addOctet(this, "E_IP4");
    Label2 = look::addLabel(this, "Label2", 83, 105, true);
    Label3 = look::addLabel(this, "Label3", 139, 105, true);
    Label4 = look::addLabel(this, "Label4", 195, 105, true);
    for (QLabel *dot : {Label2, Label3, Label4}) {
        dot->setText(QStringLiteral("."));
        dot->adjustSize();
    }
    for (QLineEdit *e : {E_IP1, E_IP2, E_IP3})
        e->installEventFilter(this);
    L_Ping = look::addLabel(this, "L_Ping", 16, 136, true);
    Btn_Ping = new PictureButton(this, "Btn_Ping", QRect(35, 155, 100, 30));
    Btn_Ping->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    LPing = look::addLabel(this, "LPing", 151, 163, true);

    const Button_Bar bar = addButtonBar(this);
    Btn_Cancel = bar.Btn_Cancel;
    Btn_Next = bar.Btn_Next;
    Btn_Update = bar.Btn_Update;

    connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::LbButton1Click);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootTCP::LbButton2Click);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootTCP::LbButton4Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void TFBootTCP::Set_Lang() {
    const QStringList &t = state_.SL_Lang;
    auto text = [&t](int i) { return i < t.size() ? t.at(i) : QString(); };
    setWindowTitle(text(L::Tcp_Title));
    L_SW_Desc->setText(text(L::Tcp_Title));
    L_Ping->setText(text(L::Tcp_Check_Connection));
    Btn_Ping->setText(text(L::Tcp_Ping));
    Btn_Cancel->setText(text(L::Tcp_Cancel));
    Btn_Next->setText(text(L::Tcp_Next));
    page2_.setTexts(text(L::Tcp_Options), text(L::Tcp_Firmware), text(L::Tcp_Read_Firmware),
                    text(L::Tcp_Configuration), text(L::Tcp_Read_Configuration));
    Btn_Update->setText(text(L::Tcp_Update));
    for (QWidget *w : {L_SW_Desc, L_Ping})
        w->adjustSize();
}

void TFBootTCP::showEvent(QShowEvent *event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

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
    page2_.hide();
    Btn_Update->hide();

    QString ip1, ip2, ip3, ip4;
    if (!state_.Last_IP.isEmpty() && ip_address::Valid_IP(state_.Last_IP, ip1, ip2, ip3, ip4)) {
        E_IP1->setText(ip1);
        E_IP2->setText(ip2);
        E_IP3->setText(ip3);
        E_IP4->setText(ip4);
    }
    L_IP_Address->setText(state_.SL_Lang.value(L::Tcp_Ip_Prompt) + QStringLiteral(" ZU48260"));
    L_IP_Address->adjustSize();
    Esegui_Ping_ = false;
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

void TFBootTCP::LbButton1Click() {
    Esegui_Ping_ = false;
    ping_ = 0;
    const QString address = typedAddress();

    // The echoes block, so they run on a worker while this window keeps painting; the buttons
    // stay off meanwhile so a second check cannot start inside the first.
    Device_Check_Outcome outcome;
    QThread *worker = QThread::create([this, &outcome, address, settings = checkSettings_] {
        outcome = Run_Device_Check(pinger_, address, settings);
    });
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    Btn_Ping->setEnabled(false);
    Btn_Next->setEnabled(false);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    Btn_Ping->setEnabled(true);
    Btn_Next->setEnabled(true);

    using R = Device_Check_Outcome::Result;
    switch (outcome.result) {
    case R::Found:
        ping_ = 1;
        Esegui_Ping_ = true;
        showResult(state_.SL_Lang.value(L::Tcp_Device_Found), QColor(Qt::darkGreen));
        break;
    case R::Not_Found:
        ping_ = 2;
        showResult(state_.SL_Lang.value(L::Tcp_Device_Not_Found), QColor(Qt::red));
        break;
    case R::Error:
        showResult(state_.SL_Lang.value(L::Tcp_Err_Check_Ip), QColor(Qt::red));
        break;
    }
}

void TFBootTCP::LbButton2Click() {
    if (!Esegui_Ping_) {
        m_services.messages.error(this, state_.SL_Lang.value(L::Tcp_Err_Not_In_Network));
        return;
    }
    for (QWidget *w :
         std::initializer_list<QWidget *>{L_IP_Address, E_IP1, E_IP2, E_IP3, E_IP4, Label2, Label3, Label4,
                                          L_Ping, Btn_Ping, LPing, Btn_Cancel, Btn_Next})
        w->hide();
    page2_.show();
    place(Btn_Update, 16, Btn_Update->y());
    state_.Last_IP = typedAddress();
}

QStringList TFBootTCP::Command_Line() const {
    return boot_command_line::Tcp(typedAddress(), page2_.options(), state_.Master_Dir, state_.Project_Dir);
}

void TFBootTCP::LbButton4Click() {
    if (startProgram_)
        startProgram_(boot_command_line::Program_Path(state_.Exe_Dir, QStringLiteral("TCP_48260_Update")),
                      Command_Line(), 0);
}
