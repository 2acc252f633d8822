#pragma once

#include <QDialog>
#include <QStringList>

struct AppState;
class QLabel;
class QListWidget;
class PictureButton;

// "Open Configuration": lists the configuration folders and hands back the chosen name.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(AppState &state, QWidget *parent = nullptr);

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

    AppState &m_state;
    QWidget *P_Title;
    QLabel *L_SW_Desc;
    QLabel *Label1;
    QListWidget *ListBox1;
    QWidget *P_Button;
    PictureButton *Btn_OK;
    PictureButton *Btn_Cancel;
    bool m_centred = false;
};
