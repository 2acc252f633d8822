#pragma once

#include <QDialog>

#include "shell/web_host.h"

class QLabel;
class PictureButton;

// The About box; its texts are fixed English.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(const WebHost &host, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void Label4Click();

    WebHost m_host;
    QLabel *Image2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label6, *Label8, *Label9, *Label10, *Label12;
    PictureButton *LbButton1;
};
