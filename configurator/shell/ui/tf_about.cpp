/*
 * Shows a small fixed-size dialog built from absolutely placed labels, and opens the host's home
 * page when the logo or the underlined name is clicked. The constructor creates and places the
 * widgets but leaves most labels empty. showEvent calls FormShow on each show, which fills in
 * those texts and fixes the size before the base class handles the event. Clicks on the two labels
 * come in through eventFilter, because a QLabel has no clicked signal.
 */
#include "shell/ui/tf_about.h"

#include "look/form_look.h"
#include "shell/ui/open_web_page.h"
#include "shell/version_check.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kWidth = 406;
constexpr int kHeight = 148;
} // namespace

TFAbout::TFAbout(const WebHost &host, WindowServices services, QWidget *parent)
    : QDialog(parent), m_host(host), m_services(services) {
    setObjectName(QStringLiteral("FAbout"));
    look::applyForm(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("About..."));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(12, 12, 81, 81);
    Image2->setPixmap(look::logo(81));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);

    auto label = [this](const char *name, int x, int y, bool bold = false) {
        QLabel *l = look::addLabel(this, name, x, y, bold);
        l->setPalette(palette());
        return l;
    };
    Label1 = label("Label1", 110, 10, true);
    Label1->setText(QStringLiteral("Software Fabrikor "));
    Label1->adjustSize();
    Label2 = label("Label2", 110, 30);
    Label6 = label("Label6", 110, 52);
    Label9 = label("Label9", 236, 52, true);
    Label3 = label("Label3", 110, 68);
    Label10 = label("Label10", 236, 68, true);
    Label8 = label("Label8", 110, 84);
    Label12 = label("Label12", 236, 84, true);

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(110, 114);
    // QLabel guesses the format by default, so a display name containing markup would otherwise be
    // rendered as rich text.
    Label4->setTextFormat(Qt::PlainText);
    Label4->setText(m_host.displayName());
    QFont link = look::verdana();
    link.setUnderline(true);
    Label4->setFont(link);
    QPalette pal = Label4->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    Label4->setPalette(pal);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->adjustSize();
    Label4->installEventFilter(this);

    // Placed from the bottom right corner: x is 406 - 92 = 314 and the width 80, which leaves a
    // margin of 12 pixels.
    LbButton1 = new PictureButton(this, "LbButton1", QRect(kWidth - 92, kHeight - 40, 80, 30),
                                  look::IconKind::Ok, 20);
    LbButton1->setText(QStringLiteral("OK"));
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFAbout::eventFilter(QObject *watched, QEvent *event) {
    // The event type is tested before the cast, which is valid only for mouse events. Returning
    // true ends the handling of the release here.
    if ((watched == Label4 || watched == Image2) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label4Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFAbout::showEvent(QShowEvent *event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFAbout::FormShow() {
    // No layout manages these labels, so each must be resized after its text changes or longer
    // text would be cut off.
    const auto set = [](QLabel *l, const QString &text) {
        l->setText(text);
        l->adjustSize();
    };
    set(Label2, QStringLiteral("CANopen / Ethernet - Converter"));
    set(Label6, QStringLiteral("Software Code : "));
    set(Label9, version_check::softwareCode());
    set(Label3, QStringLiteral("Version :"));
    set(Label10, version_check::ownVersion());
    set(Label8, QStringLiteral("Document Code :"));
    set(Label12, QStringLiteral("VE48260"));
    setFixedSize(kWidth, kHeight);
    look::centreOnScreen(this);
}

void TFAbout::Label4Click() {
    openWebPage(m_services.links, m_host, m_host.homePage());
}
