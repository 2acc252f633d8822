/*
 * Edits the language and internet settings in controls and copies them to AppState only when OK is
 * pressed. Each showing loads the controls from AppState again, which drops edits left from a
 * cancelled round. Update_CheckBox ties the connection controls together, and the check button
 * asks the VersionQuery and shows the answer in a label, as a link when a newer version exists.
 */
#include "shell/ui/tf_soft_options.h"

#include "core/app_state.h"
#include "lang/lang_ids.h"
#include "lang/ui/language_page.h"
#include "look/form_look.h"
#include "shell/ui/open_web_page.h"
#include "shell/version_query.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

namespace {
// The tab area becomes 509 - 16 = 493 wide and 373 - 68 - 48 = 257 high, ending at 325, above the
// button bar.
constexpr int kWidth = 509;
constexpr int kHeight = 373;
} // namespace

// The query is kept as a plain pointer and used without a null check, so it must be valid and
// outlive the dialog's use of it.
TFSoftOptions::TFSoftOptions(AppState &state, WindowServices services, VersionQuery *HTTP1, QWidget *parent)
    : QDialog(parent), m_state(state), m_services(services), m_query(HTTP1) {
    setObjectName(QStringLiteral("FSoftOptions"));
    look::applyForm(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWidth, kHeight);

    QWidget *title = look::addTitlePanel(this, m_state.SW_Code, QString(), kWidth);
    L_SW_Desc = title->findChild<QLabel *>(QStringLiteral("L_SW_Desc"));

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(8, 68, kWidth - 16, kHeight - 68 - 48);

    // Made without a parent because addTab hands the page over to the tab widget, which then owns
    // it. The tab titles stay empty until Set_Lang.
    TS_Language = new LanguagePage(m_state, m_services);
    PC_Options->addTab(TS_Language, QString());

    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    PC_Options->addTab(TS_Con_Options, QString());
    CB_En_Con = new QCheckBox(TS_Con_Options);
    CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
    CB_En_Con->setGeometry(16, 16, 440, 22);
    CB_Update = new QCheckBox(TS_Con_Options);
    CB_Update->setObjectName(QStringLiteral("CB_Update"));
    CB_Update->setGeometry(40, 44, 416, 22);
    connect(CB_En_Con, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(CB_Update, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    Btn_Check_Update = new PictureButton(TS_Con_Options, "Btn_Check_Update", QRect(16, 84, 240, 36),
                                         look::IconKind::CheckUpdate);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    LL_Check_Update = new QLabel(TS_Con_Options);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->move(20, 134);
    LL_Check_Update->hide();
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);

    QWidget *bar = look::addButtonPanel(this, kWidth, kHeight);
    Btn_OK = new PictureButton(bar, "Btn_OK", QRect(kWidth - 212, 7, 100, 30), look::IconKind::Ok, 20);
    Btn_Cancel =
        new PictureButton(bar, "Btn_Cancel", QRect(kWidth - 108, 7, 100, 30), look::IconKind::Cancel, 20);
    for (PictureButton *b : {Btn_OK, Btn_Cancel, Btn_Check_Update})
        b->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void TFSoftOptions::setChangeLanguage(std::function<void()> changeLanguage) {
    TS_Language->setChangeLanguage(std::move(changeLanguage));
}

void TFSoftOptions::Set_Lang() {
    const QStringList &t = m_state.SL_Lang;
    setWindowTitle(t.value(L::optionsTitle));
    L_SW_Desc->setText(t.value(L::optionsDesc));
    L_SW_Desc->adjustSize();
    Btn_OK->setText(t.value(L::optionsOK));
    Btn_Cancel->setText(t.value(L::optionsCancel));
    // Tabs are looked up by page, so changing their order does not swap the titles.
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), t.value(L::optionsTabLanguage));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), t.value(L::optionsTabConnection));
    CB_En_Con->setText(t.value(L::optionsEnableInternet));
    CB_Update->setText(t.value(L::optionsCheckAtStart));
    Btn_Check_Update->setText(t.value(L::optionsCheckUpdate));
    TS_Language->Set_Lang();
}

void TFSoftOptions::showEvent(QShowEvent *event) {
    FormShow();
    look::centreOnScreen(this);
    QDialog::showEvent(event);
}

void TFSoftOptions::FormShow() {
    TS_Language->Language_In_Use = m_state.Language_Name;
    TS_Language->Create_Lang_List();
    // Needed because toggled is emitted only on a change: if the boxes already match the settings,
    // the setChecked calls below trigger nothing. If they differ, the signal brings the controls
    // up to date.
    Update_CheckBox();
    // Hides the answer of a check made during an earlier showing.
    LL_Check_Update->hide();
    CB_En_Con->setChecked(m_state.Enable_Internet);
    CB_Update->setChecked(m_state.Enable_Update);
    PC_Options->setCurrentWidget(TS_Language);
}

// The order matters, as the second line reads the state set by the first. With CB_En_Con off and
// CB_Update ticked, CB_Update is greyed but keeps its tick and the button is off; ticking
// CB_En_Con brings both back.
void TFSoftOptions::Update_CheckBox() {
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

bool TFSoftOptions::Check_Version() {
    return m_query->check();
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    // The query waits with events running; a second press meanwhile must not start another.
    Btn_Check_Update->setEnabled(false);
    const bool newer = Check_Version();
    // Sets the button from the check boxes instead of simply enabling it, since the user may have
    // changed them during the wait.
    Update_CheckBox();
    const QStringList &t = m_state.SL_Lang;
    if (newer) {
        LL_Check_Update->setTextFormat(Qt::RichText);
        // Address and text are escaped because they go into HTML, where a quote would end the href
        // and an ampersand could start an entity: "a&b" is written as "a&amp;b".
        LL_Check_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(m_query->host().downloadPage().toString().toHtmlEscaped(),
                                          t.value(L::optionsNewVersion).toHtmlEscaped()));
        LL_Check_Update->setCursor(Qt::PointingHandCursor);
    } else {
        // The label is reused, so the format and cursor of an earlier link have to be reset.
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(t.value(L::optionsNoUpdate));
        LL_Check_Update->unsetCursor();
    }
    // No layout manages this label, so it must be sized to each new text.
    LL_Check_Update->adjustSize();
    LL_Check_Update->show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick() {
    openWebPage(m_services.links, m_query->host(), m_query->host().downloadPage());
}

// Stores the tick of CB_Update even while the box is greyed, so Enable_Update can be true with
// Enable_Internet false; readers have to test both. The values go in before accept(), so they are
// ready when the dialog closes.
void TFSoftOptions::Btn_OKClick() {
    m_state.Language_Name = TS_Language->Language_In_Use;
    m_state.Enable_Internet = CB_En_Con->isChecked();
    m_state.Enable_Update = CB_Update->isChecked();
    accept();
}
