#pragma once

#include "look/window_services.h"
#include "update/device_check.h"
#include "update/ui/start_program.h"
#include "update/ui/update_window_parts.h"

#include <QDialog>

struct AppState;
class Pinger;
class PictureButton;
class QLabel;
class QLineEdit;

// The Ethernet update window: the device's address checked by ping on the first page, what to
// update on the second, then the Ethernet updater through the launcher.
class TFBootTCP : public QDialog {
    Q_OBJECT
public:
    TFBootTCP(AppState &state, WindowServices services, Pinger &pinger, StartProgramFn startProgram,
              QWidget *parent = nullptr);

    Q_INVOKABLE void Set_Lang();
    void LbButton1Click(); // device check
    void LbButton2Click(); // Next
    void LbButton4Click(); // Update

    DeviceCheckSettings &checkSettings() { return m_checkSettings; }
    bool Esegui_Ping() const { return m_Esegui_Ping; }
    QStringList commandLine() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    QString typedAddress() const;
    void showResult(const QString &text, const QColor &colour);

    AppState &m_state;
    WindowServices m_services;
    Pinger &m_pinger;
    StartProgramFn m_startProgram;
    DeviceCheckSettings m_checkSettings;

    int ping_ = 0; // latest reply: 0 none yet, 1 with data, 2 without
    bool m_Esegui_Ping = false;

    QLabel *L_SW_Desc;
    QLabel *L_IP_Address;
    QLineEdit *E_IP1, *E_IP2, *E_IP3, *E_IP4;
    QLabel *Label2, *Label3, *Label4;
    QLabel *L_Ping;
    PictureButton *Btn_Ping;
    QLabel *LPing;
    const update_window::OptionsPage m_page2;
    PictureButton *Btn_Cancel, *Btn_Next, *Btn_Update;
};
