#include "shell/ui/tf_open_conf.h"

#include "compare/diff_document.h"
#include "core/app_state.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "project/configuration_files.h"
#include "core/project_selection.h"
#include "shell/config_folders.h"
#include "shell/config_names.h"
#include "shell/ui/name_problem_text.h"
#include "shell/version_check.h"

#include <QAction>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace {
// At the starting size of 377 by 351 the list gets 351 - 86 - 44 - 8 = 213 pixels of height, which
// leaves 8 pixels between it and the button bar.
constexpr int kButtonBar = 44;
constexpr int kListTop = 86;
} // namespace

TFOpenConf::TFOpenConf(AppState &state, WindowServices services, QWidget *parent)
    : QDialog(parent), m_state(state), m_services(services) {
    setObjectName(QStringLiteral("FOpenConf"));
    look::applyForm(this);
    setMinimumSize(300, 240);

    P_Title = look::addTitlePanel(this, m_state.SW_Code, QString(), 377);
    L_SW_Desc = P_Title->findChild<QLabel *>(QStringLiteral("L_SW_Desc"));
    Label1 = look::addLabel(this, "Label1", 16, 68);
    Label1->setPalette(palette());

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    m_rename = new QAction(ListBox1);
    m_rename->setObjectName(QStringLiteral("A_Rename"));
    m_rename->setShortcut(QKeySequence(Qt::Key_F2));
    m_duplicate = new QAction(ListBox1);
    m_duplicate->setObjectName(QStringLiteral("A_Duplicate"));
    m_delete = new QAction(ListBox1);
    m_delete->setObjectName(QStringLiteral("A_Delete"));
    m_delete->setShortcut(QKeySequence::Delete);
    m_compare = new QAction(ListBox1);
    m_compare->setObjectName(QStringLiteral("A_Compare"));
    for (QAction *a : {m_rename, m_duplicate, m_delete, m_compare}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        ListBox1->addAction(a);
    }
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_rename, &QAction::triggered, this, &TFOpenConf::renameChosen);
    connect(m_duplicate, &QAction::triggered, this, &TFOpenConf::duplicateChosen);
    connect(m_delete, &QAction::triggered, this, &TFOpenConf::deleteChosen);
    connect(m_compare, &QAction::triggered, this, &TFOpenConf::compareChosen);

    P_Button = look::addButtonPanel(this, 377, 351, kButtonBar);
    Btn_OK = new PictureButton(P_Button, "Btn_OK", QRect(0, 7, 96, 30), look::IconKind::Ok, 20);
    Btn_Cancel = new PictureButton(P_Button, "Btn_Cancel", QRect(0, 7, 96, 30), look::IconKind::Cancel, 20);
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(377, 351);
    Set_Lang();
}

// Lays out the window by hand, since it has no layout object, and uses the panels, list and
// buttons unchecked, so all must exist before the first resize event. At a width of 377, Btn_OK
// covers 173 to 269 and Btn_Cancel 273 to 369.
void TFOpenConf::resizeEvent(QResizeEvent *event) {
    const int w = width();
    const int h = height();
    P_Title->resize(w, P_Title->height());
    ListBox1->setGeometry(16, kListTop, w - 32, h - kListTop - kButtonBar - 8);
    P_Button->setGeometry(0, h - kButtonBar, w, kButtonBar);
    Btn_Cancel->move(w - 104, 7);
    Btn_OK->move(w - 204, 7);
    QDialog::resizeEvent(event);
}

void TFOpenConf::Set_Lang() {
    const QStringList &t = m_state.SL_Lang;
    setWindowTitle(t.value(L::openConfTitle));
    L_SW_Desc->setText(t.value(L::openConfDesc));
    L_SW_Desc->adjustSize();
    Label1->setText(t.value(L::openConfListHeading));
    Label1->adjustSize();
    Btn_OK->setText(t.value(L::openConfOK));
    Btn_Cancel->setText(t.value(L::openConfCancel));
    m_rename->setText(m_state.ownTexts.value(T::openConfRename));
    m_duplicate->setText(m_state.ownTexts.value(T::openConfDuplicate));
    m_delete->setText(m_state.ownTexts.value(T::openConfDelete));
    m_compare->setText(m_state.ownTexts.value(T::openConfCompare));
}

// Renews SL only; the list box still shows the old names until the caller fills it again.
void TFOpenConf::Load_Existing_Configuration() {
    SL = config_names::listConfigurations(m_state.Projects_Dir);
}

int TFOpenConf::Search_Open_Conf(const QString &snc) const {
    return config_names::Search_Open_Conf(SL, snc);
}

void TFOpenConf::showEvent(QShowEvent *event) {
    FormShow();
    // Centres on the first showing only, so a later one does not undo a move by the user.
    if (!m_centred) {
        look::centreOnScreen(this);
        m_centred = true;
    }
    QDialog::showEvent(event);
}

void TFOpenConf::FormShow() {
    Load_Existing_Configuration();
    // Filling the list must not overwrite Name_Conf before the preselection below.
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);

    QString active;
    // Names in SL are relative to the projects folder, so the path is cut down to match: "/p/Pump"
    // under "/p" becomes "Pump".
    if (!m_state.Project_Dir.isEmpty())
        active = QDir(m_state.Projects_Dir).relativeFilePath(m_state.Project_Dir);
    int row = Search_Open_Conf(active);
    // When the open configuration is not in the list, or none is open, the first entry is chosen
    // instead.
    if (row < 0 && !SL.isEmpty())
        row = 0;
    if (row >= 0) {
        ListBox1->setCurrentRow(row);
        // Set by hand because the blocked signals keep ListBox1Click from running.
        Name_Conf = SL.at(row);
    }
}

void TFOpenConf::ListBox1Click() {
    if (QListWidgetItem *item = ListBox1->currentItem())
        Name_Conf = item->text();
}

// Compares paths as text and never looks at the disk, so it still answers correctly after the
// folder has been renamed or removed, as long as AppState holds the old path.
bool TFOpenConf::isActive(const QString &name) const {
    return !m_state.Project_Dir.isEmpty() &&
           QDir(m_state.Projects_Dir).relativeFilePath(m_state.Project_Dir) == name;
}

// Unlike FormShow, this does not fall back to the first row. If select is not found, no row is
// current and Name_Conf is emptied, so the menu actions do nothing until the user picks an entry.
void TFOpenConf::relist(const QString &select) {
    Load_Existing_Configuration();
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);
    const int row = Search_Open_Conf(select);
    ListBox1->setCurrentRow(row);
    Name_Conf = row >= 0 ? SL.at(row) : QString();
}

// A missing input service, a cancelled prompt and a refused name all give an empty string; callers
// need one test, and only the refused name brings up a message.
QString TFOpenConf::askNewName(const QString &title, const QString &start) {
    if (!m_services.inputs)
        return {};
    const std::optional<QString> typed =
        m_services.inputs->text(this, title, m_state.ownTexts.value(T::openConfNewName), start);
    if (!typed)
        return {};
    const auto problem = config_names::newNameProblem(m_state.Projects_Dir, *typed);
    if (problem == config_names::NameProblem::None)
        return *typed;
    m_services.messages.error(this, nameProblemText(m_state.SL_Lang, problem));
    return {};
}

void TFOpenConf::renameChosen() {
    // A copy is taken because relist overwrites Name_Conf, while the old name is still needed
    // after the rename.
    const QString from = Name_Conf;
    if (from.isEmpty())
        return;
    const QString to = askNewName(m_rename->text(), from);
    if (to.isEmpty())
        return;
    QString error;
    if (!config_folders::rename(m_state.Projects_Dir, from, to, &error)) {
        m_services.messages.error(this, error);
        return;
    }
    // The open configuration goes on under its new name.
    if (isActive(from)) {
        // Name and path change together, and before Set_Files receives the state, so it does not
        // work with the old folder.
        m_state.Project_Name = to;
        m_state.Project_Dir = QDir(m_state.Projects_Dir).filePath(to);
        Set_Files(m_state);
    }
    relist(to);
}

void TFOpenConf::duplicateChosen() {
    const QString from = Name_Conf;
    if (from.isEmpty())
        return;
    const QString to = askNewName(m_duplicate->text(), from);
    if (to.isEmpty())
        return;
    QString error;
    if (!config_folders::duplicate(m_state.Projects_Dir, from, to, &error)) {
        m_services.messages.error(this, error);
        return;
    }
    // Only the selection moves to the copy; the open configuration stays the same.
    relist(to);
}

// Permanent removal needs three confirmations: the first question, then two more once the trash
// has failed. Declining any of them ends the action with AppState and the list unchanged.
void TFOpenConf::deleteChosen() {
    const QString name = Name_Conf;
    if (name.isEmpty())
        return;
    const QStringList &own = m_state.ownTexts;
    if (!m_services.messages.ask(this, own.value(T::openConfToTrash).arg(name)))
        return;
    QString error;
    if (!config_folders::moveToTrash(m_state.Projects_Dir, name, &error)) {
        // No trash to take it back from: ask twice before the files are gone for good.
        if (!m_services.messages.ask(this, own.value(T::openConfNoTrash).arg(name)) ||
            !m_services.messages.ask(this, own.value(T::openConfDeleteSure).arg(name)))
            return;
        if (!config_folders::remove(m_state.Projects_Dir, name, &error)) {
            m_services.messages.error(this, error);
            // The folders are read again even after a failure, so the list shows what is really on
            // disk.
            relist(name);
            return;
        }
    }
    if (isActive(name)) {
        // An empty Project_Dir is what isActive and FormShow take to mean that no configuration is
        // open.
        m_state.Project_Dir.clear();
        Set_Files(m_state);
    }
    relist(QString());
}

void TFOpenConf::compareChosen() {
    const QString name = Name_Conf;
    if (name.isEmpty() || !m_services.inputs)
        return;
    const QStringList &own = m_state.ownTexts;
    const ConfigurationFiles files;
    const QString filter =
        QStringLiteral("%1 (%2 %3 %4 *.bin)")
            .arg(own.value(T::openConfCompareFiles), files.parGenName, files.rpdoName, files.tpdoName);
    QString other = m_services.inputs->openFileName(this, m_compare->text(), filter);
    if (other.isEmpty())
        return;
    // A file of a configuration stands for its folder.
    const QFileInfo picked(other);
    if (QStringList{files.parGenName, files.rpdoName, files.tpdoName}.contains(picked.fileName()))
        other = picked.absolutePath();
    const ResultDocument result =
        compareAndReport(version_check::softwareCode(), version_check::ownVersion(),
                         QDir(m_state.Projects_Dir).filePath(name), other, m_state.SL_Lang);
    const QString shownOther = QDir::toNativeSeparators(other);
    if (result.exitCode() == DiffExit::Unreadable) {
        m_services.messages.error(this, own.value(T::openConfNotCompared).arg(name, shownOther) +
                                            QStringLiteral("\n\n") + result.lines().join(u'\n'));
        return;
    }
    m_services.messages.information(this, own.value(T::openConfCompared).arg(name, shownOther) +
                                              QStringLiteral("\n\n") + result.lines().join(u'\n'));
}
