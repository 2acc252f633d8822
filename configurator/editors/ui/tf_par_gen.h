#pragma once

#include "look/window_services.h"

#include <QDialog>
#include <QList>
#include <QStringList>

struct AppState;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The communication settings of the active configuration (ParGen.xml).
class TFParGen : public QDialog {
    Q_OBJECT
public:
    TFParGen(AppState &state, WindowServices services, QWidget *parent = nullptr);

    void Collapse_Expand_Creation();
    void Move_GroupBoxs();
    void RePosition_Objects_260();
    void Set_Lang();
    bool Controllo_Dati();

    // The 22 element texts that OK would write, in file order.
    QStringList elementTexts() const;

    bool GB_Select_Device_Visible = false;
    bool GB_CANopen_Visible = false;
    bool GB_Ethernet_Visible = false;
    // True while some value differs from what the last showing loaded.
    bool Is_Change = false;

public Q_SLOTS:
    void FormShow();
    void Btn_OKClick();
    void Btn_CancelClick();
    // Escape and the close box; asks to save unsaved changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void Btn_GB_Collapse(QPushButton *button);
    void Btn_GB_Expande(QPushButton *button);
    void openGroup(QPushButton *button, bool open);
    void On_Change();
    void buildControls();
    void putTexts(const QStringList &texts);
    QString text(int index) const;

    AppState &m_state;
    WindowServices m_services;
    // What the last showing loaded, and the list texts it read, written back while the list
    // holds no selection.
    QStringList m_loaded;
    QString m_readDeviceType, m_readCanBr, m_readEthProto;
    bool m_fileUnreadable = false;
    bool m_loading = false;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QGroupBox *GB_select_Device = nullptr;
    QComboBox *CB_Select_Device = nullptr;
    QPushButton *Btn_Select_Device_Collapse = nullptr;
    QPushButton *Btn_Select_Device_Expande = nullptr;
    QGroupBox *GB_CANopen = nullptr;
    QLabel *L_CANopen_IDDev = nullptr;
    QLineEdit *E_ID_CANopen = nullptr;
    QLabel *L_CANopen_Baud = nullptr;
    QComboBox *CB_Baud_CANopen = nullptr;
    QCheckBox *CB_Set_Ope_CANopen = nullptr;
    QCheckBox *CB_Net_Ope_CANopen = nullptr;
    QLineEdit *E_NO_Delay_CANopen = nullptr;
    QLabel *L_CANopen_SDOc_TO = nullptr;
    QLineEdit *E_SDO_TO_CANopen = nullptr;
    QPushButton *Btn_CANopen_Collapse = nullptr;
    QPushButton *Btn_CANopen_Expande = nullptr;
    QGroupBox *GB_Ethernet = nullptr;
    QLabel *L_Eth_IP = nullptr;
    QLabel *L_Eth_SM = nullptr;
    QCheckBox *CB_Eth_EN_GAT = nullptr;
    QLineEdit *E_IP[4] = {};
    QLineEdit *E_SM[4] = {};
    QLineEdit *E_GAT[4] = {};
    QLabel *L_Eth_Port = nullptr;
    QLineEdit *E_PORT = nullptr;
    QLabel *L_Eth_Protocol = nullptr;
    QComboBox *CB_Eth_Protocol = nullptr;
    QPushButton *Btn_Ethernet_Collapse = nullptr;
    QPushButton *Btn_Ethernet_Expande = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QList<QLineEdit *> m_addressEdits;
};
