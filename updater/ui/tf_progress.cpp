/*
 * Polls a running transfer ten times a second and shows how far it has come, from the moment
 * watch() is given a link until the link's State is 0. The link stays the caller's and is held as
 * a bare pointer, so release() has to run before it is destroyed. Cancel, closing and release()
 * all end in Cancel_Transfer.
 */
#include "updater/ui/tf_progress.h"

#include "updater/link/tarm_ser.h"
#include "updater/sequence/update_files.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace ser48260 {

TFprogress::TFprogress(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fprogress"));
    setWindowTitle(QStringLiteral("Progress"));
    setModal(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(ProgressBar1);
    box->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    resize(320, 90);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TFprogress::Timer1Timer);
    connect(BitBtn1, &QPushButton::clicked, this, &TFprogress::BitBtn1Click);
}

void TFprogress::watch(Tarm_SER *link) {
    m_link = link;
    ProgressBar1->setValue(0);
    centreOnScreen();
    show();
    centreOnScreen(); // again, now that the frame may be known
    Timer1->start();
}

// Centred on the screen the main window is on, not over the main window as a dialog would be.
void TFprogress::centreOnScreen() {
    QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is known once the window was shown; before that it counts as nothing.
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameGeometry().size(),
                             screen->availableGeometry())
             .topLeft());
}

// FormClose comes first because it needs m_link; once the pointer is null, a late tick or click
// reaches no link.
void TFprogress::release() {
    FormClose();
    Timer1->stop();
    m_link = nullptr;
    hide();
}

void TFprogress::Timer1Timer() {
    if (!m_link) {
        Timer1->stop();
        hide();
        return;
    }
    // Taken before the State test, so the bar gets the final position even on the tick that closes
    // the window.
    ProgressBar1->setValue(progressPercent(m_link->Start_Addr, m_link->End_Addr, m_link->Cur_Addr));
    if (m_link->State == 0) {
        Timer1->stop();
        close();
    }
}

// Leaves the window open: the next tick that finds State 0 closes it.
void TFprogress::BitBtn1Click() {
    if (m_link)
        m_link->Cancel_Transfer();
}

void TFprogress::FormClose() {
    if (m_link)
        m_link->Cancel_Transfer();
}

// QDialog::closeEvent calls reject() while the window is visible, so one closing can call
// Cancel_Transfer twice, also after a transfer that ended by itself.
void TFprogress::closeEvent(QCloseEvent *e) {
    FormClose();
    Timer1->stop();
    QDialog::closeEvent(e);
}

void TFprogress::reject() {
    FormClose();
    Timer1->stop();
    QDialog::reject();
}

} // namespace ser48260
