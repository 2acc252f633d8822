/*
 * Runs the update window with one of two panels, picked by the request's mode. On the manual panel
 * Button2 makes m_link, the other slots do nothing until it exists, and a read or write that
 * starts is handed to Fprogress to follow. On the automatic panel an AutoSequence does the work
 * and reports back by signals. Both get their links through makeLink, and both write to the
 * account that setAccount hands over. Closing asks first while a transfer runs, then cancels it.
 */
#include "updater/ui/tf_update.h"

#include "updater/link/port_init_wait.h"
#include "updater/sequence/link_factory.h"
#include "updater/sequence/status_texts.h"
#include "updater/sequence/update_files.h"
#include "updater/ui/port_choices.h"
#include "updater/ui/tf_progress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace ser48260 {

namespace {

// The switch has no default, so a compiler can warn about a colour added later; the last return
// covers a value outside the enumeration.
QColor colourOf(StatusColour c) {
    switch (c) {
    case StatusColour::Black:
        return Qt::black;
    case StatusColour::Lime:
        return QColor(0, 255, 0);
    case StatusColour::Red:
        return Qt::red;
    case StatusColour::Grey:
        return QColor(128, 128, 128);
    case StatusColour::Green:
        return QColor(0, 128, 0);
    case StatusColour::Blue:
        return Qt::blue;
    }
    return Qt::black;
}

// Returns its argument with the type unchanged, so a widget can be made, named and stored in one
// expression. The names are what findChild looks for.
template <class W> W *named(W *w, const char *name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// Works on a copy of the palette and changes the text colour alone, so the label's other colours
// stay as they were.
void setText(QLabel *l, const StatusText &t) {
    l->setText(t.text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colourOf(t.colour));
    l->setPalette(p);
}

} // namespace

// Supplies real dialogs and boxes. Both file functions return an empty string when the user
// cancels, which the callers take as a wish to do nothing.
UpdateWindowServices UpdateWindowServices::system() {
    UpdateWindowServices services;
    services.askSaveFile = [](QWidget *window, const QString &folder) {
        QFileDialog d(window, QString(), folder);
        d.setObjectName(QStringLiteral("SaveDialog1"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        // Added when the typed name has no suffix: pg becomes pg.bin.
        d.setDefaultSuffix(QStringLiteral("bin"));
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };
    services.askOpenFile = [](QWidget *window, const QString &folder) {
        QFileDialog d(window, QString(), folder);
        d.setObjectName(QStringLiteral("OpenDialog1"));
        d.setFileMode(QFileDialog::ExistingFile);
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };
    // Static because the services keep only a pointer to it, which has to stay valid after this
    // function returns.
    static MessageBoxService boxes;
    services.messages = &boxes;
    return services;
}

// Both panels are built whatever the mode; FormCreate then shows one and hides the other.
TFUpdate::TFUpdate(const UpdateRequest &args, const AutoSettings &settings, UpdateWindowServices services,
                   QWidget *parent)
    : QDialog(parent), m_args(args), m_settings(settings), m_services(std::move(services)) {
    setObjectName(QStringLiteral("FUpdate"));
    setWindowTitle(QStringLiteral("SW48260 Serial Update"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    makeLink = linkFactoryFor(m_args.endpoint);

    buildManual();
    buildAuto();
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFUpdate::Timer1Timer);
    Timer1->start();
    T_Avvio_Auto = named(new QTimer(this), "T_Avvio_Auto");
    // The delay leaves the caller time to call setAccount and show the window: the timer fires
    // only once an event loop runs.
    T_Avvio_Auto->setInterval(300);
    T_Avvio_Auto->setSingleShot(true);
    connect(T_Avvio_Auto, &QTimer::timeout, this, &TFUpdate::T_Avvio_AutoTimer);
    Fprogress = new TFprogress(this);
    FormCreate();
}

// m_link is a member and is destroyed before the child widgets, so Fprogress must let go of it
// first. The sequence is a child too and would outlive makeLink, hence the cancel here, while the
// members it calls back into still exist.
TFUpdate::~TFUpdate() {
    Fprogress->release();
    if (m_sequence)
        m_sequence->Cancel();
}

void TFUpdate::buildManual() {
    P_Manual = named(new QWidget(this), "P_Manual");
    P_Manual->setAutoFillBackground(true);
    QPalette pal = P_Manual->palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    P_Manual->setPalette(pal);
    P_Manual->setGeometry(0, 0, 442, 237);

    Label5 = named(new QLabel(QStringLiteral("Com Port:"), P_Manual), "Label5");
    Label5->setGeometry(16, 16, 70, 22);
    CB_ComPort = named(new QComboBox(P_Manual), "CB_ComPort");
    CB_ComPort->setEditable(true);
    CB_ComPort->addItems(portChoices());
    // Comes after addItems, which selects the first entry of an empty box by itself. With no port
    // present the text is empty and the user types one.
    CB_ComPort->setEditText(defaultPort());
    CB_ComPort->setGeometry(90, 16, 150, 22);
    Button2 = named(new QPushButton(QStringLiteral("Init"), P_Manual), "Button2");
    Button2->setGeometry(250, 15, 75, 24);
    Label1 = named(new QLabel(QStringLiteral("----"), P_Manual), "Label1");
    Label1->setGeometry(335, 16, 100, 22);
    Label3 = named(new QLabel(QStringLiteral("----"), P_Manual), "Label3");
    Label3->setGeometry(16, 46, 410, 22);

    auto button = [this](const char *name, const char *text, int x, int y) {
        auto *b = named(new QPushButton(QLatin1String(text), P_Manual), name);
        b->setGeometry(x, y, 200, 26);
        return b;
    };
    Button5 = button("Button5", "Read program memory", 16, 78);
    Button6 = button("Button6", "Write program memory", 226, 78);
    Button1 = button("Button1", "Del ext memory", 16, 108);
    Button3 = button("Button3", "Read ext mem PG", 16, 138);
    Button7 = button("Button7", "Write ext mem PG", 226, 138);
    Button8 = button("Button8", "Read ext mem Var", 16, 168);
    Button10 = button("Button10", "Write ext mem Var", 226, 168);
    Button9 = button("Button9", "Read ext mem Page", 16, 198);
    Button11 = button("Button11", "Write ext mem Page", 226, 198);
    // These two have no slot connected below, so they stay disabled.
    Button9->setEnabled(false);
    Button11->setEnabled(false);

    connect(Button2, &QPushButton::clicked, this, &TFUpdate::Button2Click);
    // The flag picks the memory, true for program and false for external; the range gives the
    // addresses.
    connect(Button5, &QPushButton::clicked, this, [this] { startRead(true, boot::firmwareRange); });
    connect(Button6, &QPushButton::clicked, this, [this] { startWrite(true, boot::firmwareRange); });
    connect(Button1, &QPushButton::clicked, this, &TFUpdate::Button1Click);
    connect(Button3, &QPushButton::clicked, this, [this] { startRead(false, boot::PG_Range); });
    connect(Button7, &QPushButton::clicked, this, [this] { startWrite(false, boot::PG_Range); });
    connect(Button8, &QPushButton::clicked, this, [this] { startRead(false, boot::varRange); });
    connect(Button10, &QPushButton::clicked, this, [this] { startWrite(false, boot::varRange); });
}

void TFUpdate::buildAuto() {
    P_Auto = named(new QWidget(this), "P_Auto");
    P_Auto->setGeometry(0, 0, 402, 162);
    // The bold flag marks a status label, which also gets 250 pixels where a caption gets 110,
    // since it has to hold texts such as "File Project not found".
    auto label = [this](const char *name, const char *text, int x, int y, bool bold) {
        auto *l = named(new QLabel(QLatin1String(text), P_Auto), name);
        l->setGeometry(x, y, bold ? 250 : 110, 22);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    };
    Label4 = label("Label4", "INIT :", 20, 16, false);
    LInit = label("LInit", "Waiting...", 135, 16, true);
    Label6 = label("Label6", "FIRMWARE :", 20, 46, false);
    LFirm = label("LFirm", "Waiting...", 135, 46, true);
    Label8 = label("Label8", "PROJECT :", 20, 76, false);
    LProj = label("LProj", "Waiting...", 135, 76, true);
    GPB = named(new QProgressBar(P_Auto), "GPB");
    GPB->setRange(0, 100);
    GPB->setValue(0);
    GPB->setGeometry(20, 110, 362, 18);
    StaticText1 = label("StaticText1", "Ver. " SW_PROJECT_VERSION, 20, 136, false);
}

void TFUpdate::FormCreate() {
    Exe_Folder = QCoreApplication::applicationDirPath();
    if (m_args.mode() == UpdateRequest::Mode::Automatic) {
        P_Manual->hide();
        P_Auto->show();
        setFixedSize(402, 162);
        GPB->setValue(0);
        // Made in automatic mode only. In manual mode m_sequence stays null, which is why the
        // other methods test it before use.
        m_sequence = new AutoSequence(m_args, m_settings, this);
        // Forwards to the window's makeLink at each call and does not copy it, so a factory put in
        // place after construction is used as well.
        m_sequence->makeLink = [this](const QString &port, const LinkSettings &ls) {
            return makeLink(port, ls);
        };
        connect(m_sequence, &AutoSequence::statusChanged, this, &TFUpdate::Show_Status);
        connect(m_sequence, &AutoSequence::progressChanged, GPB, &QProgressBar::setValue);
        connect(m_sequence, &AutoSequence::finished, this, [this](int code) { m_exitCode = code; });
        // Goes straight to the message box, not through tellUser: the sequence has the account
        // itself.
        connect(m_sequence, &AutoSequence::problem, this, [this](const QString &text) {
            m_services.messages->notify(this, MessageService::Icon::Error, text);
        });
        // Started last, when all signals are connected.
        T_Avvio_Auto->start();
    } else {
        P_Auto->hide();
        P_Manual->show();
        setFixedSize(442, 237);
    }
}

// Can be called before or after a link exists: the present sequence and link get the account now,
// and a link made later gets it in Button2Click.
void TFUpdate::setAccount(std::shared_ptr<UpdateAccount> account) {
    m_account = std::move(account);
    if (m_sequence)
        m_sequence->account = m_account;
    if (m_link)
        m_link->setObserver(m_account);
}

void TFUpdate::tellUser(const QString &text) {
    if (m_account)
        m_account->write(QStringLiteral("Problem: ") + text);
    m_services.messages->notify(this, MessageService::Icon::Error, text);
}

// The sequence was given its port with m_args; the box merely shows the same name.
void TFUpdate::T_Avvio_AutoTimer() {
    T_Avvio_Auto->stop();
    CB_ComPort->setEditText(m_args.Port_Arg);
    m_sequence->Auto_Update();
}

void TFUpdate::Show_Status(int i, int f, int p) {
    setText(LInit, initStatusText(i));
    setText(LFirm, firmStatusText(f));
    setText(LProj, projStatusText(p));
}

// Init: a new link replaces the old one, whose thread ends and releases the port first.
void TFUpdate::Button2Click() {
    // Fprogress holds a bare pointer to the link, so it must forget it before the link is
    // destroyed.
    Fprogress->release();
    // Emptied in a step of its own: assignment alone would make the new link while the old one
    // still held the port.
    m_link.reset();
    m_link = makeLink(CB_ComPort->currentText(), m_settings.Link);
    if (m_link && m_account)
        m_link->setObserver(m_account);
    // The button answers once the port has settled, as the manual panel has always done.
    QEventLoop wait;
    bool opened = false;
    // The callback sets opened and ends the loop, both locals of this method, so the method must
    // not return before it has run. It must also come after exec has begun, since quit does
    // nothing to a loop that is not running.
    waitForPortInit(
        &wait, m_settings.initWaitMs, m_settings.openWaitMs, [this] { return m_link.get(); },
        [&wait, &opened](bool isOpen) {
            opened = isOpen;
            wait.quit();
        });
    // Clicks and keys are held back during the wait, so a second Init cannot replace m_link
    // underneath it. Timers still run.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (m_account) {
        const QString why = opened || !m_link ? QString() : m_link->openError();
        m_account->write(opened ? QStringLiteral("Port %1 opened").arg(CB_ComPort->currentText())
                                : QStringLiteral("Port %1 could not be opened%2")
                                      .arg(CB_ComPort->currentText(),
                                           why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        const QString remark = opened && m_link ? m_link->openRemark() : QString();
        if (!remark.isEmpty())
            m_account->write(QStringLiteral("Port %1: %2").arg(CB_ComPort->currentText(), remark));
        m_account->flush();
    }
    if (P_Manual->isVisible() || m_args.mode() == UpdateRequest::Mode::Manual)
    {
        Label1->setText(opened ? QStringLiteral("Initialized") : QStringLiteral("Error in init"));
        // Why, for the user who points at it: a port they may not open says how to fix that.
        Label1->setToolTip(opened ? QString() : m_link->openError());
    }
}

// Polls values that the link changes as it works; an idle, fresh link gives "0  0  0".
void TFUpdate::Timer1Timer() {
    if (!m_link)
        return;
    Label3->setText(
        QStringLiteral("%1  %2  %3").arg(m_link->State).arg(m_link->Block_Count).arg(m_link->Error_Flag));
}

void TFUpdate::startRead(bool program, const boot::MemRange &range) {
    if (!m_link)
        return;
    const QString path = m_services.askSaveFile(this, Exe_Folder);
    if (path.isEmpty())
        return;
    // The read call carries only the range, so the path must be in the link beforehand.
    m_link->File_Name = path;
    // Started brings up the progress window and fileError a message; after other results the panel
    // stays as it is.
    const int r = program ? m_link->Read_Prog_Mem(range, 0) : m_link->Read_Ext_Mem(range, 0);
    if (r == Tarm_SER::Started)
        Fprogress->watch(m_link.get());
    else if (r == Tarm_SER::fileError)
        tellUser(QStringLiteral("%1 cannot be written: it must be a regular file in a folder that takes it")
                     .arg(QDir::toNativeSeparators(path)));
}

// A write may run on past its range's end, but never past the last address, and an empty file
// would only put a block of zeros where the image starts.
void TFUpdate::startWrite(bool program, const boot::MemRange &range) {
    if (!m_link)
        return;
    const QString path = m_services.askOpenFile(this, Exe_Folder);
    if (path.isEmpty())
        return;
    qint64 size = 0;
    // The size comes back for the message. A file of 0xFFC001 bytes for program memory, for
    // instance, is refused here with the limit of 16760832, before the link is touched.
    const ImageCheck check = checkImage(path, range, true, &size);
    if (check != ImageCheck::Fits) {
        tellUser(imageProblem(QStringLiteral("The file"), path, range, check, size));
        return;
    }
    m_link->File_Name = path;
    // The link opens the file by itself, so it can still fail after the check above has passed.
    const int r = program ? m_link->Write_Prog_Mem(range) : m_link->Write_Ext_Mem(range);
    if (r == Tarm_SER::Started)
        Fprogress->watch(m_link.get());
    else if (r == Tarm_SER::fileError)
        tellUser(
            QStringLiteral("%1 cannot be opened; nothing was written").arg(QDir::toNativeSeparators(path)));
    else if (r == Tarm_SER::tooLarge) // grew since it was looked at
        tellUser(imageProblem(QStringLiteral("The file"), path, range, ImageCheck::PastMemory,
                              QFileInfo(path).size()));
}

// Needs no file and brings up no progress window; Label3's polled numbers are what the panel shows
// of it.
void TFUpdate::Button1Click() {
    if (m_link)
        m_link->Erase_Ext_Mem();
}

// A transfer cut off half way leaves half an image in the device: the user says so first.
bool TFUpdate::mayStop() {
    const bool automatic = m_sequence && m_sequence->isRunning();
    // Either sign is enough: a link whose State is back to idle while its lastResult is still
    // Running counts as busy.
    const bool manual = m_link && (m_link->State != boot::ReqIdle || m_link->lastResult == Tarm_SER::Running);
    // With nothing under way the answer is yes and no box appears.
    if (!automatic && !manual)
        return true;
    return m_services.messages->ask(
        this, QStringLiteral("A transfer to the device is under way. Stop it?\n\nThe device may be left "
                             "without a working image until it is updated again."));
}

void TFUpdate::closeEvent(QCloseEvent *e) {
    if (!mayStop()) {
        // Ignoring the event keeps the window open and the transfer running.
        e->ignore();
        return;
    }
    // Closing while the sequence waits ends the transfer in order.
    if (m_sequence && m_sequence->isRunning())
        m_sequence->Cancel();
    // Also cancels a manual transfer that the progress window was following.
    Fprogress->release();
    // For a visible dialog, QDialog::closeEvent calls reject, which is overridden below. The flag
    // tells it that the user has already been asked.
    m_closing = true;
    QDialog::closeEvent(e);
    m_closing = false;
}

// Reached directly by Escape, or from closeEvent with m_closing set. In the second case the
// sequence has been cancelled already and release is called again, so release must bear being
// called twice.
void TFUpdate::reject() {
    if (!m_closing && !mayStop())
        return;
    if (m_sequence && m_sequence->isRunning())
        m_sequence->Cancel();
    Fprogress->release();
    QDialog::reject();
}

} // namespace ser48260
