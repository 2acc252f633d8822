#pragma once

#include "look/window_services.h"

#include <QDialog>

#include <functional>

struct AppState;
class LanguagePage;
class QCheckBox;
class QLabel;
class QTabWidget;
class PictureButton;
class VersionQuery;

// "Software Options": the language page and the connection page with the version check.
class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    TFSoftOptions(AppState &state, WindowServices services, VersionQuery *HTTP1, QWidget *parent = nullptr);

    // The main window's Change_Language, run after a confirmed choice of language.
    void setChangeLanguage(std::function<void()> changeLanguage);

    void Set_Lang();
    void Update_CheckBox();
    bool Check_Version();
    void Btn_Check_UpdateClick();
    void Btn_OKClick();

    LanguagePage *languagePage() const { return TS_Language; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void LL_Check_UpdateLinkClick();

    AppState &m_state;
    WindowServices m_services;
    VersionQuery *m_query;
    QLabel *L_SW_Desc;
    QTabWidget *PC_Options;
    LanguagePage *TS_Language;
    QWidget *TS_Con_Options;
    QCheckBox *CB_En_Con;
    QCheckBox *CB_Update;
    PictureButton *Btn_Check_Update;
    QLabel *LL_Check_Update;
    PictureButton *Btn_OK;
    PictureButton *Btn_Cancel;
};
