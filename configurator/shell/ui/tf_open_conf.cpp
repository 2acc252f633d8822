#include "shell/ui/tf_open_conf.h"

#include "core/app_state.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "shell/config_names.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>

namespace {
constexpr int kButtonBar = 44;
constexpr int kListTop = 86;
} // namespace

TFOpenConf::TFOpenConf(AppState &state, QWidget *parent) : QDialog(parent), m_state(state) {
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
}

void TFOpenConf::Load_Existing_Configuration() {
    SL = config_names::listConfigurations(m_state.Projects_Dir);
}

int TFOpenConf::Search_Open_Conf(const QString &snc) const {
    return config_names::Search_Open_Conf(SL, snc);
}

void TFOpenConf::showEvent(QShowEvent *event) {
    FormShow();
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
    if (!m_state.Project_Dir.isEmpty())
        active = QDir(m_state.Projects_Dir).relativeFilePath(m_state.Project_Dir);
    int row = Search_Open_Conf(active);
    if (row < 0 && !SL.isEmpty())
        row = 0;
    if (row >= 0) {
        ListBox1->setCurrentRow(row);
        Name_Conf = SL.at(row);
    }
}

void TFOpenConf::ListBox1Click() {
    if (QListWidgetItem *item = ListBox1->currentItem())
        Name_Conf = item->text();
}
