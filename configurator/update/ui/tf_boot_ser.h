#pragma once

#include "look/window_services.h"
#include "update/port_lister.h"
#include "update/ui/start_program.h"
#include "update/ui/update_window_parts.h"

#include <QDialog>

struct AppState;
class PictureButton;
class QComboBox;
class QLabel;

// The serial update window: boot-mode steps and port on page 1, what to update on page 2, then
// the serial updater through the launcher.
class TFBootSer : public QDialog {
    Q_OBJECT
public:
    TFBootSer(AppState &state, WindowServices services, PortLister &ports, StartProgramFn startProgram,
              QWidget *parent = nullptr);

    Q_INVOKABLE void Set_Lang();
    QList<PortLister::Port> EnumPorts();
    void update_ComPort();

    void Btn_COM_ListClick();
    void Btn_NextClick();
    void Btn_UpdateClick();

    // The command line for the current choices.
    QStringList commandLine() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    AppState &m_state;
    WindowServices m_services;
    PortLister &m_ports;
    StartProgramFn m_startProgram;

    QLabel *L_SW_Desc;
    QLabel *L_Steps1, *L_Steps2, *L_Steps3, *L_Steps4, *L_Steps5;
    QComboBox *CB_Com;
    PictureButton *Btn_COM_List;
    const update_window::OptionsPage m_page2;
    PictureButton *Btn_Cancel, *Btn_Next, *Btn_Update;
};
