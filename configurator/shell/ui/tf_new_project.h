#pragma once

#include "look/window_services.h"

#include <QDialog>

struct AppState;
class QLabel;
class QLineEdit;
class PictureButton;

// "Create New Configuration": makes the folder of a new configuration and its bin folder, empty or
// made back from the images read from a device.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    TFNew_Project(AppState &state, WindowServices services, QWidget *parent = nullptr);

    void Set_Lang();
    void Btn_OKClick();
    void Btn_FromImageClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppState &m_state;
    WindowServices m_services;
    QLabel *L_SW_Desc;
    QLabel *Label1;
    QLineEdit *E_New_Proj;
    PictureButton *Btn_OK;
    PictureButton *Btn_Cancel;
    PictureButton *Btn_FromImage;

    // The typed name when a configuration of that name can be made; else says why and is empty.
    QString newName();
    void becomeActive(const QString &name);
};
