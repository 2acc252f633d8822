#pragma once

#include "look/window_services.h"

#include <QStringList>
#include <QWidget>

#include <functional>

struct AppState;
class QLabel;
class PictureButton;

// The language page `TS_Language` of the Software Options dialog: the language files six to a
// page with their flags. A confirmed choice changes the texts at once; the saved language
// changes only when the dialog is confirmed.
class LanguagePage : public QWidget {
    Q_OBJECT
public:
    LanguagePage(AppState &state, WindowServices services, QWidget *parent = nullptr);

    // Called after a confirmed choice has reloaded the string table, to reach every window.
    void setChangeLanguage(std::function<void()> changeLanguage) {
        m_changeLanguage = std::move(changeLanguage);
    }

    void Set_Lang();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void LangClick(int slot);
    void Btn_NextClick(QObject *sender);

    QStringList SL_Languages;
    int Show_Page = 1;
    QString Language_In_Use;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writePageTexts(int Num_Page);

    AppState &m_state;
    WindowServices m_services;
    std::function<void()> m_changeLanguage;
    QLabel *L_Sel_Lang;
    QLabel *I_L[6];
    QLabel *L_L[6];
    QLabel *L_Page_Lang;
    PictureButton *Btn_Prev;
    PictureButton *Btn_Next;
};
