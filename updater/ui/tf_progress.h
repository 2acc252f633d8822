#pragma once

#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace ser48260 {

class Tarm_SER;

// Follows one manual transfer and offers Cancel; closes itself when the link is idle again.
class TFprogress : public QDialog {
    Q_OBJECT
public:
    explicit TFprogress(QWidget *parent = nullptr);

    // Shows the window for a transfer that has just started on link.
    void watch(Tarm_SER *link);
    // Forgets the link (it is about to go), cancelling what it runs.
    void release();

    QProgressBar *ProgressBar1;
    QPushButton *BitBtn1;
    QTimer *Timer1;

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    Tarm_SER *m_link = nullptr;

    void centreOnScreen();
    void Timer1Timer();
    void BitBtn1Click();
    void FormClose();
};

} // namespace ser48260
