#pragma once

#include "common/message_service.h"
#include "updater/cmdline/update_request.h"
#include "updater/link/tarm_ser.h"
#include "updater/sequence/auto_sequence.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace ser48260 {

class TFprogress;

// What the window asks of the system; tests and tools pass their own.
struct UpdateWindowServices {
    // File dialogs over the window: given the initial folder, the chosen path or empty.
    std::function<QString(QWidget *window, const QString &folder)> askSaveFile;
    std::function<QString(QWidget *window, const QString &folder)> askOpenFile;
    // Shows a reason to the user without stopping anything (MessageService::notify).
    MessageService *messages = nullptr;

    static UpdateWindowServices system();
};

// Main window of the updater: the manual panel, or the automatic panel that runs the sequence.
class TFUpdate : public QDialog {
    Q_OBJECT
public:
    TFUpdate(const UpdateRequest &args, const AutoSettings &settings = {},
             UpdateWindowServices services = UpdateWindowServices::system(), QWidget *parent = nullptr);
    ~TFUpdate() override;

    // Seam for tests: how links are made.
    AutoSequence::LinkFactory makeLink;
    // Keeps the run's log: the automatic sequence's, or the manual panel's port and transfers.
    void setAccount(std::shared_ptr<UpdateAccount> account);

    Tarm_SER *link() const { return m_link.get(); }
    AutoSequence *sequence() const { return m_sequence; }
    TFprogress *Progress() const { return Fprogress; }
    // The outcome for the program's exit code.
    int exitCode() const { return m_exitCode; }

    QWidget *P_Manual;
    QLabel *Label5;
    QComboBox *CB_ComPort;
    QPushButton *Button2;
    QLabel *Label1;
    QLabel *Label3;
    QPushButton *Button5, *Button6, *Button1, *Button3, *Button7, *Button8, *Button10, *Button9, *Button11;

    QWidget *P_Auto;
    QLabel *Label4, *LInit, *Label6, *LFirm, *Label8, *LProj;
    QProgressBar *GPB;
    QLabel *StaticText1;

    QTimer *Timer1;
    QTimer *T_Avvio_Auto;

    void Button2Click();
    void Show_Status(int i, int f, int p);

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    const UpdateRequest m_args;
    const AutoSettings m_settings;
    const UpdateWindowServices m_services;
    QString Exe_Folder;
    std::unique_ptr<Tarm_SER> m_link;
    AutoSequence *m_sequence = nullptr;
    TFprogress *Fprogress;
    int m_exitCode = 0;
    std::shared_ptr<UpdateAccount> m_account;
    bool m_closing = false; // the user agreed to stop: the close's own reject asks no more

    void FormCreate();
    void buildManual();
    void buildAuto();
    void Timer1Timer();
    void T_Avvio_AutoTimer();
    void startRead(bool program, const boot::MemRange &range);
    void startWrite(bool program, const boot::MemRange &range);
    void Button1Click();
    void tellUser(const QString &text);
    // True when nothing runs, or the user agreed to stop what does.
    bool mayStop();
};

} // namespace ser48260
