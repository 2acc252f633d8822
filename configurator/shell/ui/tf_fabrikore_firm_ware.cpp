/*
 * Builds the configurator's main window and routes its buttons to creating, opening and editing a
 * configuration, updating a device and writing a report. Everything refers to one shared AppState,
 * in which an empty Project_Dir means that no configuration is open. The dialogs sit in m_windows,
 * may be absent, and are run modally; what they change in the state is picked up when they return.
 * After a change of configuration both showConfigurationBox and Set_Files have to run, so that the
 * window and the file paths match the state. Messages, file questions and links go through
 * m_services, which lets tests stand in for the user.
 */
#include "shell/ui/tf_fabrikore_firm_ware.h"

#include "common/device_profile.h"
#include "core/app_state.h"
#include "core/project_selection.h"
#include "editors/ui/tf_par_gen.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "image/configuration_build.h"
#include "lang/check_texts.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "look/qt_translations.h"
#include "report/report_file.h"
#include "shell/settings_file.h"
#include "shell/ui/open_web_page.h"
#include "shell/ui/tf_about.h"
#include "shell/ui/tf_new_project.h"
#include "shell/ui/tf_open_conf.h"
#include "shell/ui/tf_soft_options.h"
#include "shell/update_timer.h"
#include "shell/version_check.h"
#include "shell/version_query.h"
#include "update/ui/tf_boot_ser.h"
#include "update/ui/tf_boot_tcp.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QUrl>

namespace {

constexpr int kWidth = 694;
constexpr int kStepPitch = 44;
// The top of the fifth step's row: 112 + 4 * 44 = 288, the same value stepButton(5) yields. The
// footer hangs from it and the window height becomes 288 + 152 = 440, so a change of the pitch
// moves everything together.
constexpr int kCreateBinTop = 112 + 4 * kStepPitch;
constexpr int kHeight = kCreateBinTop + 152;

// Steps count from 1, so step 2 starts at 112 + 44 = 156. The first column ends at 80 + 170 = 250,
// and a second button in the same row is placed at 258, leaving a gap of 8.
QRect stepButton(int step, int left = 80) {
    return QRect(left, 112 + kStepPitch * (step - 1), 170, 36);
}

// Every window but the About box follows the language; a window this build lacks is skipped.
template <typename W> void setLangOf(W *window) {
    if (window)
        window->Set_Lang();
}

} // namespace

// Child widgets and helper objects get this window as parent, so Qt deletes them with it. All
// labels and buttons must exist before the calls at the end, which fill in their texts and
// visibility.
TFFabrikoreFirmWare::TFFabrikoreFirmWare(AppState &state, const WebHost &host, WindowServices services,
                                         QWidget *parent)
    : QWidget(parent), m_state(state), m_host(host), m_services(services) {
    setObjectName(QStringLiteral("FFabrikoreFirmWare"));
    // CustomizeWindowHint switches off the default decorations, leaving only those listed. There
    // is no minimise or maximise button, which suits the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    look::applyForm(this);
    setFixedSize(kWidth, kHeight);

    HTTP1 = new QNetworkAccessManager(this);
    HTTP1->setObjectName(QStringLiteral("HTTP1"));
    m_query = new VersionQuery(HTTP1, m_host, this);
    m_updates = new UpdateTimer(m_query, this, this);
    // Connected before enableTimerUpdate runs further down, so no result of a check can arrive
    // unheard.
    connect(m_updates, &UpdateTimer::checked, this, &TFFabrikoreFirmWare::timerUpdateChecked);

    look::addTitlePanel(this, m_state.SW_Code, m_state.SW_Desc, 500);

    L_Begin = look::addLabel(this, "L_Begin", 16, 84, true);
    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(80, 70, 604, 34);
    Shape2->setStyleSheet(
        QStringLiteral("QFrame#Shape2 { border: 1px solid silver; background: transparent; }"));
    L_Name_Conf = look::addLabel(this, "L_Name_Conf", 87, 75);
    L_Name_Conf_L2 = look::addLabel(this, "L_Name_Conf_L2", 87, 88);

    for (int k = 1; k <= 8; ++k) {
        const QByteArray name = "L_Step_" + QByteArray::number(k);
        L_Step[k - 1] = look::addLabel(this, name.constData(), 16, 128 + kStepPitch * (k - 1), true);
        // All eight labels are created because Set_Lang fills eight, but only the first five have
        // a row of buttons beside them.
        L_Step[k - 1]->setVisible(k <= 5);
    }

    L_Vexlor = look::addLabel(this, "L_Vexlor", 565, kCreateBinTop + 16, true);
    L_Vexlor->setText(m_host.displayName());
    // The label needs its final width here, because its right edge is compared next with kWidth -
    // 6 = 688.
    L_Vexlor->adjustSize();
    // A longer host name than the window has room for moves left instead of being cut off.
    if (L_Vexlor->geometry().right() > kWidth - 6)
        L_Vexlor->move(kWidth - 6 - L_Vexlor->width(), L_Vexlor->y());
    L_Vexlor->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the click is caught in eventFilter.
    L_Vexlor->installEventFilter(this);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(10, kCreateBinTop + 51, 674, 1);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #b0b0b0; }"));

    LL_Update = new QLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->move(208, 19);
    // Rich text turns the anchor set in timerUpdateChecked into a link that emits linkActivated.
    // The label stays hidden until a newer version has been reported.
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setCursor(Qt::PointingHandCursor);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFFabrikoreFirmWare::LL_UpdateLinkClick);

    Btn_Info = new PictureButton(this, "Btn_Info", QRect(516, 8, 50, 50), look::IconKind::Info, 34);
    Btn_Opz = new PictureButton(this, "Btn_Opz", QRect(574, 8, 50, 50), look::IconKind::Options, 34);
    Btn_Close = new PictureButton(this, "Btn_Close", QRect(632, 8, 50, 50), look::IconKind::Close, 34);
    Btn_New = new PictureButton(this, "Btn_New", stepButton(1), look::IconKind::New);
    Btn_Open = new PictureButton(this, "Btn_Open", stepButton(1, 258), look::IconKind::Open);
    Btn_Prm_Gen = new PictureButton(this, "Btn_Prm_Gen", stepButton(2), look::IconKind::Communication);
    Btn_Receive_PDO = new PictureButton(this, "Btn_Receive_PDO", stepButton(3), look::IconKind::ReceivePdo);
    Btn_Transmit_PDO =
        new PictureButton(this, "Btn_Transmit_PDO", stepButton(4), look::IconKind::TransmitPdo);
    Btn_CreateBin = new PictureButton(this, "Btn_CreateBin", stepButton(5), look::IconKind::Update);
    Btn_Report = new PictureButton(this, "Btn_Report", stepButton(5, 258), look::IconKind::Info);
    for (PictureButton *b : {Btn_Info, Btn_Opz, Btn_Close}) {
        // The rule is appended to the button's own style sheet; setting it alone would throw the
        // rest of the styling away.
        b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { padding-left: 0px; }"));
    }
    for (PictureButton *b : {Btn_New, Btn_Open, Btn_Close, Btn_Info, Btn_Opz, Btn_Prm_Gen, Btn_Receive_PDO,
                             Btn_Transmit_PDO, Btn_CreateBin, Btn_Report}) {
        // The button is captured by value, since b changes with each turn of the loop. A new
        // button needs a place in this list and a branch in Btn_Click, otherwise it does nothing.
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    }

    setWindowTitle(m_state.Title_Str);
    enableTimerUpdate();
    showConfigurationBox();
    Set_Lang();
    Set_Files();
}

TFFabrikoreFirmWare::~TFFabrikoreFirmWare() = default;

void TFFabrikoreFirmWare::showEvent(QShowEvent *event) {
    // Centring happens on the first show only, so a window the user has moved stays put when it is
    // hidden and shown again.
    if (!m_centred) {
        look::centreOnScreen(this);
        m_centred = true;
    }
    QWidget::showEvent(event);
}

// Texts are fetched with value(), which gives an empty string for a missing entry, so a language
// list that is too short leaves captions blank instead of stopping the program.
void TFFabrikoreFirmWare::Set_Lang() {
    // Every window's language changes through here, Qt's own texts with them.
    applyQtTranslations(m_state.ownTexts.value(T::qtLanguageCode));
    const QStringList &t = m_state.SL_Lang;
    L_Begin->setText(t.value(L::mainBegin));
    L_Begin->adjustSize();
    for (int k = 0; k < 8; ++k) {
        // The step texts are addressed by offset, so the eight ids from mainStep1 on have to stay
        // consecutive.
        L_Step[k]->setText(t.value(L::mainStep1 + k));
        L_Step[k]->adjustSize();
    }
    Btn_Info->setToolTip(look::plainToolTip(t.value(L::mainHintInfo)));
    Btn_Opz->setToolTip(look::plainToolTip(t.value(L::mainHintOptions)));
    Btn_Close->setToolTip(look::plainToolTip(t.value(L::mainHintClose)));
    look::setFittingCaption(Btn_New, t.value(L::mainNew));
    look::setFittingCaption(Btn_Open, t.value(L::mainOpen));
    look::setFittingCaption(Btn_CreateBin, t.value(L::mainUpdateDevice));
    look::setFittingCaption(Btn_Prm_Gen, t.value(L::mainSetCommunication));
    look::setFittingCaption(Btn_Receive_PDO, t.value(L::mainSetReceivePDO));
    look::setFittingCaption(Btn_Transmit_PDO, t.value(L::mainSetTransmitPDO));
    look::setFittingCaption(Btn_Report, m_state.ownTexts.value(T::reportAction));
}

// The leading colons pick the free function; the plain name would find this member, which takes no
// argument.
void TFFabrikoreFirmWare::Set_Files() {
    ::Set_Files(m_state);
}

// Whether a configuration is open is decided by Project_Dir, not by the name. This has to be
// called after every change of either, as nothing watches the state.
void TFFabrikoreFirmWare::showConfigurationBox() {
    const QStringList &t = m_state.SL_Lang;
    // Both lines stay inside the frame Shape2 around them.
    const int room = Shape2->geometry().right() - L_Name_Conf->x() - 4;
    if (m_state.Project_Dir.isEmpty()) {
        look::setFittingText(L_Name_Conf, t.value(L::mainConfNone), room);
        look::setFittingText(L_Name_Conf_L2, t.value(L::mainConfNoneHint), room);
    } else {
        look::setFittingText(L_Name_Conf, t.value(L::mainConfOpened), room);
        look::setFittingText(L_Name_Conf_L2, m_state.Project_Name, room);
    }
    L_Name_Conf->adjustSize();
    L_Name_Conf_L2->adjustSize();
    // The report button disappears without a configuration. The other step buttons stay visible
    // and answer with an error in Btn_Click.
    Btn_Report->setVisible(!m_state.Project_Dir.isEmpty());
}

// This window goes first, and with it Qt's own texts, so the dialogs are relabelled after those
// have switched.
void TFFabrikoreFirmWare::Change_Language() {
    Set_Lang();
    setLangOf(m_windows.FBootTCP);
    setLangOf(m_windows.FBootSer);
    setLangOf(m_windows.FNew_Project);
    setLangOf(m_windows.FOpenConf);
    setLangOf(m_windows.FParGen);
    setLangOf(m_windows.FSoftOptions);
    setLangOf(m_windows.FPDOReceive);
    setLangOf(m_windows.FPDOTransmit);
}

// The dialog has already stored the new name and folder in the shared state when it is accepted,
// so only the dependent paths and the display are left to refresh.
void TFFabrikoreFirmWare::Create_New_Project() {
    if (!m_windows.FNew_Project || m_windows.FNew_Project->exec() != QDialog::Accepted)
        return;
    Set_Files();
    showConfigurationBox();
}

// Unlike the dialog for a new configuration, this one only leaves the choice in Name_Conf, and the
// state is set here.
void TFFabrikoreFirmWare::Open_Project() {
    if (!m_windows.FOpenConf)
        return;
    if (m_windows.FOpenConf->exec() != QDialog::Accepted) {
        // The dialog may have renamed or deleted the open configuration.
        showConfigurationBox();
        Set_Files();
        return;
    }
    m_state.Project_Name = m_windows.FOpenConf->Name_Conf;
    if (!m_state.Project_Name.isEmpty())
        m_state.Project_Dir = QDir(m_state.Projects_Dir).filePath(m_state.Project_Name);
    else
        m_state.Project_Dir.clear();
    showConfigurationBox();
    Set_Files();
}

// A failure is reported to the user here, so a caller with nothing to undo may ignore the result,
// as Btn_Click does.
bool TFFabrikoreFirmWare::Save_Setting() {
    QString error;
    if (::Save_Setting(m_state, &error))
        return true;
    // Without this the user would only learn at the next start that the settings were lost.
    m_services.messages.error(this, m_state.ownTexts.value(T::mainSettingsNotSaved) + u'\n' + error);
    return false;
}

// Checks for updates need both switches. Called at the start and again after the options were
// accepted, so that a change takes effect without a restart.
void TFFabrikoreFirmWare::enableTimerUpdate() {
    m_updates->setEnabled(m_state.Enable_Internet && m_state.Enable_Update);
}

int TFFabrikoreFirmWare::Select_Type_260() const {
    return ::Select_Type_260(m_state);
}

// Runs in a fixed order: check, ask about warnings, build and write the images, then open the
// update window. Each stage can end the update, and none before the build writes an image.
void TFFabrikoreFirmWare::Update_Device() {
    // What the check rejects never reaches a device; what it only warns of, the user decides.
    ConfigurationBuild build(m_state, configurationCheckTexts(m_state.SL_Lang, m_state.ownTexts));
    const ConfigurationReport &report = build.report();
    if (report.hasErrors()) {
        m_services.messages.error(this, m_state.ownTexts.value(T::mainUpdateErrors) + QLatin1String("\n\n") +
                                            report.lines().join(u'\n'));
        return;
    }
    // An empty report skips the question altogether. Any answer other than Yes ends the update, so
    // closing the box cannot count as consent.
    if (!report.isEmpty() &&
        m_services.messages.show(this, MessageService::Icon::Warning,
                                 m_state.ownTexts.value(T::mainUpdateWarnings) + QLatin1String("\n\n") +
                                     report.lines().join(u'\n') + QLatin1String("\n\n") +
                                     m_state.ownTexts.value(T::mainUpdateAnyway),
                                 MessageService::Buttons::YesNo) != MessageService::Answer::Yes)
        return;
    // No update window opens on images that were not built and written in full.
    QString error;
    if (!build.buildAndSave(&error)) {
        m_services.messages.error(this, error);
        return;
    }
    // The device type decides the way to the device: an Ethernet link opens FBootTCP, any other
    // link FBootSer. The images are already on disk by now, even if the window in question is
    // absent.
    if (DeviceProfiles::forDeviceType(Select_Type_260()).link == DeviceProfiles::Link::Ethernet) {
        if (m_windows.FBootTCP)
            m_windows.FBootTCP->exec();
    } else if (m_windows.FBootSer) {
        m_windows.FBootSer->exec();
    }
}

// Needs an open configuration, which Btn_Click has checked before it calls this.
void TFFabrikoreFirmWare::commissioningReport() {
    if (!m_services.inputs)
        return;
    const QStringList &own = m_state.ownTexts;
    const QString suggested = QDir(m_state.Project_Dir).filePath(m_state.Project_Name + QStringLiteral(".pdf"));
    const QString file = m_services.inputs->saveFileName(
        this, own.value(T::reportTitle), suggested,
        own.value(T::reportFiles) + QStringLiteral(" (*.pdf *.html)"));
    // An empty name means that the user cancelled, so nothing is written or reported.
    if (file.isEmpty())
        return;
    ReportRequest request;
    request.folder = m_state.Project_Dir;
    request.file = file;
    request.program = m_state.SW_Code + u' ' + version_check::ownVersion();
    request.madeAt = QDateTime::currentDateTime();
    QString why;
    // The report is opened only after it was written completely; any other result shows the reason
    // and ends here.
    if (writeCommissioningReport(request, {m_state.SL_Lang, m_state.ownTexts}, &why) != ReportResult::Written) {
        m_services.messages.error(this, own.value(T::reportNotWritten).arg(why));
        return;
    }
    m_services.links.open(QUrl::fromLocalFile(file));
}

// The order of the branches matters. Those before the test of Project_Dir work without a
// configuration, and those after it may rely on one being open, so the place of a new branch
// decides which rule applies to it.
void TFFabrikoreFirmWare::Btn_Click(QObject *sender) {
    if (sender == Btn_New) {
        Create_New_Project();
    } else if (sender == Btn_Open) {
        Open_Project();
    } else if (sender == Btn_Close) {
        // This goes through closeEvent, so the settings are saved and the user can still call the
        // closing off.
        close();
    } else if (sender == Btn_Info) {
        if (m_windows.FAbout)
            m_windows.FAbout->exec();
    } else if (sender == Btn_Opz) {
        if (m_windows.FSoftOptions && m_windows.FSoftOptions->exec() == QDialog::Accepted) {
            // The update timer is adjusted even if saving failed, so the new options hold at least
            // for this run.
            Save_Setting();
            enableTimerUpdate();
        }
    } else if (m_state.Project_Dir.isEmpty()) {
        m_services.messages.error(this, m_state.SL_Lang.value(L::mainErrProjectNotValid));
    } else if (sender == Btn_Prm_Gen) {
        if (m_windows.FParGen)
            m_windows.FParGen->exec();
    } else if (sender == Btn_Receive_PDO) {
        if (m_windows.FPDOReceive)
            m_windows.FPDOReceive->exec();
    } else if (sender == Btn_Transmit_PDO) {
        if (m_windows.FPDOTransmit)
            m_windows.FPDOTransmit->exec();
    } else if (sender == Btn_CreateBin) {
        Update_Device();
    } else if (sender == Btn_Report) {
        commissioningReport();
    }
}

// Calls the free Save_Setting and not the member, which would only report the failure. Here the
// user has to be asked whether to close all the same.
void TFFabrikoreFirmWare::closeEvent(QCloseEvent *event) {
    QString error;
    // The user may free the disk and close again; closing regardless loses this run's settings.
    if (!::Save_Setting(m_state, &error) &&
        !m_services.messages.ask(this, m_state.ownTexts.value(T::mainSettingsNotSaved) + u'\n' + error +
                                           QLatin1String("\n\n") +
                                           m_state.ownTexts.value(T::mainCloseAnyway))) {
        // An ignored close event keeps the window open. The return matters too, as the base class
        // must not handle the event after that.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Reacts when the left button is released over L_Vexlor and returns true so that the event goes no
// further. Everything else is passed on to the base class.
bool TFFabrikoreFirmWare::eventFilter(QObject *watched, QEvent *event) {
    if (watched == L_Vexlor && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        L_VexlorClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFFabrikoreFirmWare::L_VexlorClick() {
    openWebPage(m_services.links, m_host, m_host.homePage());
}

// The address carried by linkActivated is not used; the page is taken from m_host again, as it was
// when the link was made.
void TFFabrikoreFirmWare::LL_UpdateLinkClick() {
    openWebPage(m_services.links, m_host, m_host.downloadPage());
}

// A check that finds nothing newer also hides a link left by an earlier one.
void TFFabrikoreFirmWare::timerUpdateChecked(bool newer) {
    if (newer) {
        // Both values are escaped because the label reads them as markup. They are filled in by a
        // single arg call: with two in a row, an encoded %2F in the address would be taken for the
        // second placeholder.
        LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(m_host.downloadPage().toString().toHtmlEscaped(),
                                    m_state.SL_Lang.value(L::mainNewVersion).toHtmlEscaped()));
        // The label was created without a text, so it has to be resized to the new one before it
        // is shown.
        LL_Update->adjustSize();
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
}
