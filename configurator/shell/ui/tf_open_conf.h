#pragma once

#include "look/window_services.h"

#include <QDialog>
#include <QStringList>

struct AppState;
class QAction;
class QLabel;
class QListWidget;
class PictureButton;

// "Open Configuration": lists the configuration folders and hands back the chosen name. The list's
// context menu renames, duplicates and deletes a configuration, and compares it with another or
// with a device image.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(AppState &state, WindowServices services, QWidget *parent = nullptr);

    void Set_Lang();
    void Load_Existing_Configuration();
    int Search_Open_Conf(const QString &snc) const;

    // The names found at the last showing.
    QStringList SL;
    // The chosen name; kept between showings.
    QString Name_Conf;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    void ListBox1Click();
    void renameChosen();
    void duplicateChosen();
    void deleteChosen();
    // The chosen configuration against another folder or a device image, as --diff shows it.
    void compareChosen();
    // A new name typed by the user and free in PROJECTS; else says why and is empty.
    QString askNewName(const QString &title, const QString &start);
    // After the folders changed: the list again, with `select` chosen.
    void relist(const QString &select);
    bool isActive(const QString &name) const;

    AppState &m_state;
    WindowServices m_services;
    QAction *m_rename;
    QAction *m_duplicate;
    QAction *m_delete;
    QAction *m_compare;
    QWidget *P_Title;
    QLabel *L_SW_Desc;
    QLabel *Label1;
    QListWidget *ListBox1;
    QWidget *P_Button;
    PictureButton *Btn_OK;
    PictureButton *Btn_Cancel;
    bool m_centred = false;
};
