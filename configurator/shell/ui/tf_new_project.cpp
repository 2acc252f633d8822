#include "shell/ui/tf_new_project.h"

#include "core/app_state.h"
#include "image/image_recovery.h"
#include "lang/check_texts.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "project/pargen_file.h"
#include "shell/config_names.h"
#include "shell/ui/name_problem_text.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {
// The button bar is laid out from this width: Btn_FromImage covers 8 to 120, Btn_OK 127 to 223 and
// Btn_Cancel 227 to 323, so a narrower dialog makes the first two overlap.
constexpr int kWidth = 331;
constexpr int kHeight = 162;
} // namespace

TFNew_Project::TFNew_Project(AppState &state, WindowServices services, QWidget *parent)
    : QDialog(parent), m_state(state), m_services(services) {
    setObjectName(QStringLiteral("FNew_Project"));
    look::applyForm(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWidth, kHeight);

    QWidget *title = look::addTitlePanel(this, m_state.SW_Code, QString(), kWidth);
    L_SW_Desc = title->findChild<QLabel *>(QStringLiteral("L_SW_Desc"));

    Label1 = look::addLabel(this, "Label1", 16, 68);
    Label1->setPalette(palette());
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 86, kWidth - 32, 22);
    // Enter in the edit creates, like the OK button.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);

    QWidget *bar = look::addButtonPanel(this, kWidth, kHeight);
    Btn_OK = new PictureButton(bar, "Btn_OK", QRect(kWidth - 204, 7, 96, 30), look::IconKind::Ok, 20);
    Btn_Cancel =
        new PictureButton(bar, "Btn_Cancel", QRect(kWidth - 104, 7, 96, 30), look::IconKind::Cancel, 20);
    // With auto-default on, Enter in the edit would also press a button of the dialog, on top of
    // the returnPressed connection above, and the handler could run twice.
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Btn_FromImage = new PictureButton(bar, "Btn_FromImage", QRect(8, 7, 112, 30), look::IconKind::Open, 20);
    Btn_FromImage->setAutoDefault(false);
    connect(Btn_FromImage, &QPushButton::clicked, this, &TFNew_Project::Btn_FromImageClick);

    // Must stay last: it writes to the labels and buttons made above without checking the
    // pointers.
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    const QStringList &t = m_state.SL_Lang;
    setWindowTitle(t.value(L::newConfTitle));
    L_SW_Desc->setText(t.value(L::newConfDesc));
    L_SW_Desc->adjustSize();
    Label1->setText(t.value(L::newConfNamePrompt));
    Label1->adjustSize();
    Btn_OK->setText(t.value(L::newConfOK));
    Btn_Cancel->setText(t.value(L::newConfCancel));
    Btn_FromImage->setText(m_state.ownTexts.value(T::newConfFromImage));
    // This tooltip is also the title of the file dialog in Btn_FromImageClick.
    Btn_FromImage->setToolTip(m_state.ownTexts.value(T::newConfFromImageTitle));
}

void TFNew_Project::showEvent(QShowEvent *event) {
    E_New_Proj->clear();
    E_New_Proj->setFocus();
    look::centreOnScreen(this);
    QDialog::showEvent(event);
}

// The text is checked and returned exactly as typed, without trimming, so the folder gets the same
// spelling.
QString TFNew_Project::newName() {
    const QString N = E_New_Proj->text();
    const auto problem = config_names::newNameProblem(m_state.Projects_Dir, N);
    if (problem == config_names::NameProblem::None)
        return N;
    m_services.messages.error(this, nameProblemText(m_state.SL_Lang, problem));
    return {};
}

// AppState is filled before accept(), so whoever reacts to the closing dialog already finds the
// new configuration. With Projects_Dir "/p" and the name "Pump", Project_Dir becomes "/p/Pump".
void TFNew_Project::becomeActive(const QString &name) {
    m_state.Project_Name = name;
    m_state.Project_Dir = QDir(m_state.Projects_Dir).filePath(name);
    accept();
}

void TFNew_Project::Btn_OKClick() {
    const QString N = newName();
    if (N.isEmpty())
        return;
    QDir projects(m_state.Projects_Dir);
    if (!projects.exists() || !projects.mkdir(N)) {
        m_services.messages.error(this, m_state.SL_Lang.value(L::newConfErrCreateFailed));
        return;
    }
    const QDir folder(projects.filePath(N));
    QDir().mkpath(folder.filePath(QStringLiteral("bin")));
    // Written at once, so that the configuration reads and builds the same before its first save.
    QString error;
    if (!writeParGen(folder.filePath(QStringLiteral("ParGen.xml")), ParGenValues::defaults(), &error)) {
        QDir(folder).removeRecursively();
        m_services.messages.error(this, error);
        return;
    }
    becomeActive(N);
}

void TFNew_Project::Btn_FromImageClick() {
    const QString N = newName();
    if (N.isEmpty() || !m_services.inputs)
        return;
    const QStringList paths = m_services.inputs->openFileNames(
        this, Btn_FromImage->toolTip(),
        QStringLiteral("%1 (*.bin *.b79);;%2 (*)")
            .arg(m_state.ownTexts.value(T::newConfImageFiles), m_state.ownTexts.value(T::pdoImportAllFiles)));
    if (paths.isEmpty())
        return;
    QList<QByteArray> images;
    QStringList problems;
    for (const QString &path : paths) {
        QString why;
        if (const auto image = readImageFile(path, &why))
            images << *image;
        else
            problems << why;
    }
    std::optional<RecoveredConfiguration> configuration;
    if (problems.isEmpty())
        configuration = recoverIntoFolder(QDir(m_state.Projects_Dir).filePath(N), images,
                                          configurationCheckTexts(m_state.SL_Lang, m_state.ownTexts), &problems);
    if (!configuration) {
        m_services.messages.error(
            this, m_state.ownTexts.value(T::newConfFromImageFailed) + QStringLiteral("\n\n") + problems.join(u'\n'));
        return;
    }
    const QStringList &own = m_state.ownTexts;
    m_services.messages.information(
        this, own.value(T::newConfFromImageMade).arg(N) + QStringLiteral("\n\n") +
                  (configuration->assumed.isEmpty() && configuration->warnings.isEmpty()
                       ? own.value(T::newConfNothingAssumed)
                       : (configuration->assumed + configuration->warnings).join(u'\n')));
    becomeActive(N);
}
