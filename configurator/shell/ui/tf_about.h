/*
 * Declares a dialog that keeps its own copies of the host and services it is given.
 */
#pragma once

#include <QDialog>

#include "look/window_services.h"
#include "shell/web_host.h"

class QLabel;
class PictureButton;

// The About box; its texts are fixed English.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    TFAbout(const WebHost &host, WindowServices services, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void Label4Click();

    WebHost m_host;
    WindowServices m_services;
    // The constructor creates these widgets as children of the dialog, so Qt deletes them with it.
    QLabel *Image2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label6, *Label8, *Label9, *Label10, *Label12;
    PictureButton *LbButton1;
};
