#pragma once

#include "editors/ui/editor_files.h"
#include "editors/ui/pdo_grid.h"
#include "lang/lang_ids.h"
#include "look/window_services.h"
#include "project/grid_cells.h"
#include "project/pdo_check.h"

#include <QDialog>
#include <optional>

struct AppState;
class QAction;
class QLabel;
class QPushButton;

// What sets the receive and the transmit PDO editor apart.
struct PdoEditorSetup {
    PdoTable kind = PdoTable::Receive;
    QList<PdoGrid::Column> columns; // data columns 1, 2, …
    QList<int> timingColumns;       // shown only where the device has them
    int mnemonicColumn = 0;
    int mnemonicWidthShown = 0;
    int mnemonicWidthHidden = 0;
    std::optional<PdoRowFault> (*check)(const GridCells &, bool timingShown) = nullptr;
    // Places in the string table.
    int title = 0, desc = 0, ok = 0, cancel = 0, delRow = 0, insRow = 0;
    QList<int> headings; // grid columns 0, 1, …
    int errRow = 0;
    int deleteQuestion = 0;
};

// The window both PDO editors are built on: title panel, the table `ASG`, the button bar.
class PdoEditorWindow : public QDialog {
    Q_OBJECT
public:
    PdoEditorWindow(AppState &state, WindowServices services, const PdoEditorSetup &setup, QWidget *parent);

    void Set_Lang();
    bool Controllo_dati();
    PdoGrid *grid() const { return ASG; }
    // Escape and the close box; asks to save unsaved changes.
    void reject() override;
    const DeviceProfiles::Profile &deviceProfile() const { return *m_profile; }

public Q_SLOTS:
    void FormShow();
    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    // Fills the grid from a CANopen data sheet (EDS or DCF); saved with OK as usual.
    void importDataSheet();
    // Judges the table as shown on a bus with the nodes of the data sheets the user picks, and
    // selects the row of the first finding on this table.
    void checkBus();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    QString text(int index) const;
    QString ownText(T::OwnText id) const;
    bool timingShown() const;
    PdoRuleTexts ruleTexts() const;
    const QString &tablePath() const;
    const QString &otherTablePath() const;
    QString dataSheetFilter() const;

    AppState &m_state;
    WindowServices m_services;
    PdoEditorSetup m_setup;
    const DeviceProfiles::Profile *m_profile = &DeviceProfiles::fallback();
    bool m_fileUnreadable = false;
    GridCells m_shown; // the cells as last loaded, to tell unsaved edits

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    PdoGrid *ASG = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_DelRow = nullptr;
    QPushButton *Btn_InsRow = nullptr;
    QAction *m_importAction = nullptr;
    QAction *m_checkBusAction = nullptr;
};
