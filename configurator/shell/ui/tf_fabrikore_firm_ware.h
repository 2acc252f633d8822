#pragma once

#include "look/window_services.h"
#include "shell/ui/configurator_windows.h"
#include "shell/web_host.h"

#include <QWidget>

struct AppState;
class QFrame;
class QLabel;
class QNetworkAccessManager;
class PictureButton;
class UpdateTimer;
class VersionQuery;

// The main window: the five workflow steps, the active configuration and the way to every
// other window.
class TFFabrikoreFirmWare : public QWidget {
    Q_OBJECT
public:
    TFFabrikoreFirmWare(AppState &state, const WebHost &host, WindowServices services,
                        QWidget *parent = nullptr);
    ~TFFabrikoreFirmWare() override;

    // The other windows, once the program entry has created them.
    void setWindows(const ConfiguratorWindows &windows) { m_windows = windows; }
    const ConfiguratorWindows &windows() const { return m_windows; }

    void Set_Lang();
    void Set_Files();
    void Change_Language();
    void Create_New_Project();
    void Open_Project();
    // Writes Fabrikor.xml; false when it could not be written.
    bool Save_Setting();
    void Update_Device();
    // Asks for a file, writes the active configuration's commissioning report there and opens it.
    void commissioningReport();
    int Select_Type_260() const;
    void Btn_Click(QObject *sender);
    // Timer_Update on exactly when both internet settings allow it.
    void enableTimerUpdate();

    VersionQuery *versionQuery() const { return m_query; }
    UpdateTimer *updateTimer() const { return m_updates; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showConfigurationBox();
    void timerUpdateChecked(bool newer);
    void L_VexlorClick();
    void LL_UpdateLinkClick();

    AppState &m_state;
    WebHost m_host;
    WindowServices m_services;
    ConfiguratorWindows m_windows;
    QNetworkAccessManager *HTTP1;
    VersionQuery *m_query;
    UpdateTimer *m_updates;
    bool m_centred = false;

    QLabel *L_Begin;
    QFrame *Shape2;
    QLabel *L_Name_Conf;
    QLabel *L_Name_Conf_L2;
    QLabel *L_Step[8];
    QLabel *L_Vexlor;
    QFrame *Shape1;
    QLabel *LL_Update;
    PictureButton *Btn_Info;
    PictureButton *Btn_Opz;
    PictureButton *Btn_Close;
    PictureButton *Btn_New;
    PictureButton *Btn_Open;
    PictureButton *Btn_Prm_Gen;
    PictureButton *Btn_Receive_PDO;
    PictureButton *Btn_Transmit_PDO;
    PictureButton *Btn_CreateBin;
    PictureButton *Btn_Report; // only while a configuration is open
};
