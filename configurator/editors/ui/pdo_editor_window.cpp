/*
 * Runs the editor window for one PDO table, receive or transmit; the setup it is given supplies
 * the kind, the texts, the columns and the check. The constructor builds the widgets and sets
 * their texts, and each time the window is opened FormShow loads the device profile and the table
 * afresh. Edits, deletions, insertions and imports change only the grid, and Btn_OKClick is what
 * writes the file. m_shown holds the cells as loaded, so reject() can tell whether there is
 * anything to lose. Actions that read the cells first commit the open cell editor, as its text is
 * not in them before.
 */
#include "editors/ui/pdo_editor_window.h"

#include "editors/ui/unsaved_edits.h"

#include "core/app_state.h"
#include "lang/check_texts.h"
#include "look/form_look.h"
#include "look/icons.h"
#include "project/configuration_limits.h"
#include "project/file_backup.h"
#include "project/grid_cells.h"
#include "project/grid_rows.h"
#include "project/pdo_cells.h"
#include "project/pdo_import.h"
#include "project/pdo_import_check.h"
#include "project/pdo_table_model.h"

#include <QAction>

#include <QFileInfo>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTitleHeight = 69;
constexpr int kButtonBarHeight = 40;

// A reader's complaint with the name of the file it is about, unless it names it already.
QString namingFile(const QString &path, const QString &error) {
    const QString name = QFileInfo(path).fileName();
    // For example, "no root element" about ParGen.xml becomes "ParGen.xml: no root element".
    return error.contains(name) ? error : name + QStringLiteral(": ") + error;
}

} // namespace

PdoEditorWindow::PdoEditorWindow(AppState &state, WindowServices services, const PdoEditorSetup &setup,
                                 QWidget *parent)
    : QDialog(parent), m_state(state), m_services(services), m_setup(setup) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    look::applyForm(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget *title = look::addTitlePanel(this, m_state.SW_Code, QString(), 700, kTitleHeight);
    title->setFixedHeight(kTitleHeight);
    layout->addWidget(title);
    // Looked up by object name, so the names must match those the title panel gives its labels;
    // FormCreate uses both pointers untested.
    L_SW_Code = title->findChild<QLabel *>(QStringLiteral("L_SW_Code"));
    L_SW_Desc = title->findChild<QLabel *>(QStringLiteral("L_SW_Desc"));

    ASG = new PdoGrid(this, m_setup.kind, m_setup.columns);
    layout->addWidget(ASG, 1);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("P_Button"));
    bar->setFixedHeight(kButtonBarHeight);
    layout->addWidget(bar);
    Btn_OK = new PictureButton(bar, "Btn_OK", QRect(16, 6, 110, 28));
    Btn_Cancel = new PictureButton(bar, "Btn_Cancel", QRect(134, 6, 110, 28));
    Btn_DelRow = new PictureButton(bar, "Btn_DelRow", QRect(252, 6, 110, 28));
    Btn_InsRow = new PictureButton(bar, "Btn_InsRow", QRect(370, 6, 110, 28));
    Btn_OK->setIcon(look::okIcon());
    Btn_Cancel->setIcon(look::cancelIcon());
    Btn_DelRow->setIcon(look::deleteRowIcon());
    Btn_InsRow->setIcon(look::insertRowIcon());
    // In a dialog, push buttons are auto-default, so Enter meant for the table could press one of
    // them.
    for (QPushButton *b : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow})
        b->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &PdoEditorWindow::Btn_OKClick);
    // Cancel is the user's own choice to drop the edits; Escape and the close box ask.
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(Btn_DelRow, &QPushButton::clicked, this, &PdoEditorWindow::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &PdoEditorWindow::Btn_InsRowClick);

    // Reached from the grid's context menu and by Ctrl+I anywhere in the window.
    m_importAction = new QAction(this);
    m_importAction->setObjectName(QStringLiteral("A_ImportDataSheet"));
    m_importAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    m_importAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_importAction, &QAction::triggered, this, &PdoEditorWindow::importDataSheet);
    addAction(m_importAction);
    // Added twice for two purposes: on the window the shortcut works wherever the focus is, on the
    // grid the action appears in the context menu, which lists the grid's own actions.
    ASG->addAction(m_importAction);
    m_checkBusAction = new QAction(this);
    m_checkBusAction->setObjectName(QStringLiteral("A_CheckBus"));
    connect(m_checkBusAction, &QAction::triggered, this, &PdoEditorWindow::checkBus);
    addAction(m_checkBusAction);
    ASG->addAction(m_checkBusAction);
    ASG->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Comes last because it sets texts on the widgets and actions made above.
    FormCreate();
}

// An index past the end of the table gives empty text, so a short language file leaves a blank
// label and does not crash.
QString PdoEditorWindow::text(int index) const {
    return m_state.SL_Lang.value(index);
}

QString PdoEditorWindow::ownText(T::OwnText id) const {
    return m_state.ownTexts.value(id);
}

void PdoEditorWindow::FormCreate() {
    L_SW_Code->setText(m_state.SW_Code);
    L_SW_Code->adjustSize();
    resize(700, 337);
    Set_Lang();
}

void PdoEditorWindow::Set_Lang() {
    setWindowTitle(text(m_setup.title));
    L_SW_Desc->setText(text(m_setup.desc));
    L_SW_Desc->adjustSize();
    Btn_OK->setText(text(m_setup.ok));
    Btn_Cancel->setText(text(m_setup.cancel));
    Btn_DelRow->setText(text(m_setup.delRow));
    Btn_InsRow->setText(text(m_setup.insRow));
    // The setup lists string-table indexes in column order, so position c is also the grid's
    // column.
    for (int c = 0; c < m_setup.headings.size(); ++c)
        ASG->setHeading(c, text(m_setup.headings[c]));
    ASG->tableModel()->setRuleTexts(ruleTexts());
    m_importAction->setText(ownText(T::pdoImportAction));
    m_checkBusAction->setText(ownText(T::busCheckAction));
}

// Extensions are listed in both letter cases for file systems that tell them apart; ";;" separates
// the two filters of the dialog.
QString PdoEditorWindow::dataSheetFilter() const {
    // Only the descriptions are words; the patterns are the same in every language.
    return QStringLiteral("%1 (*.eds *.dcf *.xdd *.xpd *.EDS *.DCF *.XDD *.XPD);;%2 (*)")
        .arg(ownText(T::pdoImportSheets), ownText(T::pdoImportAllFiles));
}

// Reads m_profile, which FormShow sets, so it must not be called from the constructor or anything
// the constructor runs.
bool PdoEditorWindow::timingShown() const {
    return m_profile->timingColumns;
}

PdoRuleTexts PdoEditorWindow::ruleTexts() const {
    return configurationCheckTexts(m_state.SL_Lang, m_state.ownTexts).pdo(m_setup.kind);
}

const QString &PdoEditorWindow::tablePath() const {
    return m_setup.kind == PdoTable::Receive ? m_state.File_RPDO : m_state.File_TPDO;
}

const QString &PdoEditorWindow::otherTablePath() const {
    return m_setup.kind == PdoTable::Receive ? m_state.File_TPDO : m_state.File_RPDO;
}

// Fills the window from disk. The profile comes first, as the row count, the timing columns and
// the reading of the other table depend on it; the grid is then sized and emptied before the rows
// go in.
void PdoEditorWindow::FormShow() {
    QString error;
    m_profile = &loadDeviceProfile(m_state.File_ParGen, &error);
    // A missing ParGen.xml is no error: the fallback profile then counts as known, and the table
    // gets its size.
    const bool generationKnown = error.isEmpty();
    if (!generationKnown)
        m_services.messages.error(this, namingFile(m_state.File_ParGen, error));

    const PdoLoad load = loadPdoRows(tablePath(), m_setup.kind);
    // A Cob-ID of the other table is marked too; that table's faults are its own editor's to say.
    const PdoTable otherKind = m_setup.kind == PdoTable::Receive ? PdoTable::Transmit : PdoTable::Receive;
    QList<PdoRowTexts> other;
    for (const QStringList &cells : loadPdoRows(otherTablePath(), otherKind).rows)
        other << pdoRowOfCells(otherKind, cells, timingShown());
    ASG->tableModel()->setOtherTable(other, QFileInfo(otherTablePath()).fileName());
    // Without the generation the table's size is a guess; guess no smaller than the file, so that
    // OK cannot shorten it behind the user's back.
    // Grid rows: the heading row and the device's data rows.
    int rowCount = 1 + m_profile->pdoRows;
    // Were the fallback 8 rows and the most 32, a file of 20 rows would give 1 + 20 = 21 grid
    // rows, and one of 3 rows 1 + 8 = 9.
    if (!generationKnown)
        rowCount = 1 + std::clamp(int(load.rows.size()), m_profile->pdoRows, DeviceProfiles::mostPdoRows());

    for (int c : m_setup.timingColumns)
        ASG->setGridColumnHidden(c, !timingShown());
    // The mnemonic column has two widths, one for when the timing columns are shown and one for
    // when they are hidden.
    ASG->setGridColumnWidth(m_setup.mnemonicColumn,
                            timingShown() ? m_setup.mnemonicWidthShown : m_setup.mnemonicWidthHidden);
    ASG->setGridRowCount(rowCount);
    // The window can be shown again, so what the last showing left in the grid has to go.
    ASG->clearCells();
    ASG->clearSelection();
    // NoUpdate moves the current cell to the first one without selecting it.
    ASG->selectionModel()->setCurrentIndex(ASG->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    ASG->tableModel()->setTimingChecked(timingShown());

    // Kept until OK, which hands it to the code that saves.
    m_fileUnreadable = load.exists && !load.error.isEmpty();
    // Set before the early return too: after a failed read the empty grid is the starting state,
    // and closing it untouched asks nothing.
    m_shown = ASG->cells();
    if (m_fileUnreadable) {
        m_services.messages.error(this, load.error);
        return;
    }
    GridCells cells = ASG->cells();
    // Row 0 and column 0 of the cells are headings, so the first attribute of the first row goes
    // to column 1, row 1. Rows beyond the grid's size are not shown.
    for (int i = 0; i < load.rows.size() && i + 1 < cells.rowCount(); ++i)
        for (int a = 0; a < load.rows[i].size(); ++a)
            cells.setText(a + 1, i + 1, load.rows[i][a]);
    ASG->setCells(cells);
    // Read back from the grid, so that reject() compares two states that both come from there.
    m_shown = ASG->cells();
}

// Reached by Escape and the close box. With no change since loading it closes at once, otherwise
// the user is asked.
void PdoEditorWindow::reject() {
    ASG->commitOpenEditor();
    if (ASG->cells() == m_shown)
        return QDialog::reject();
    // Saving goes through Btn_OKClick, with all its checks; it closes the window by accept() and
    // leaves it open when something is wrong.
    saveDiscardOrStay(
        this, m_services.messages, ownText(T::editorSaveChanges), [this] { Btn_OKClick(); },
        [this] { QDialog::reject(); });
}

bool PdoEditorWindow::Controllo_dati() {
    const std::optional<PdoRowFault> fault = m_setup.check(ASG->cells(), timingShown());
    if (!fault)
        return true;
    // The message is put together from three parts: the setup's text, the row number and the
    // wording for the faulty field.
    m_services.messages.error(this, text(m_setup.errRow) + QString::number(fault->row) +
                                        ruleTexts().editorText(fault->field));
    return false;
}

// Checks first, then asks about rows that would be lost, then saves; the window closes only after
// a save without error, so the edits stay on screen in the other cases.
void PdoEditorWindow::Btn_OKClick() {
    ASG->commitOpenEditor();
    if (!Controllo_dati())
        return;
    // What was typed below a blank Cob-ID is not written; the user hears of it first.
    const QList<int> dropped = pdoRowsOkWouldDrop(ASG->cells());
    if (!dropped.isEmpty()) {
        QStringList numbers;
        for (int r : dropped)
            numbers << QString::number(r);
        // The rows in use end just above the first blank Cob-ID: with 3 in use, row 4 is the blank
        // one, and the dropped rows lie below it.
        const int blank = pdoRowsInUse(ASG->cells()) + 1;
        if (!m_services.messages.ask(
                this, ownText(T::pdoRowsNotSaved).arg(blank).arg(numbers.join(QStringLiteral(", ")))))
            return;
    }
    const QString &path = tablePath();
    const QList<QStringList> rows = pdoCellRowsInUse(ASG->cells());
    // m_fileUnreadable goes along because the grid then shows nothing of what the file holds, and
    // saving would replace contents the user has not seen.
    const QString error =
        keepCopyThenSave(path, m_fileUnreadable, [&] { return savePdoRows(path, m_setup.kind, rows); });
    if (!error.isEmpty()) {
        m_services.messages.error(this, error);
        return;
    }
    accept();
}

void PdoEditorWindow::Btn_DelRowClick() {
    ASG->commitOpenEditor();
    // Used both as the number in the question and as the row in `cells`, where row 0 is the
    // heading. It is read after the commit and before the question, so both mean the same row.
    const int r = ASG->currentGridRow();
    if (!m_services.messages.ask(this, text(m_setup.deleteQuestion) + QString::number(r)))
        return;
    // Works on a copy of the cells that is put back whole; the file is untouched until OK.
    GridCells cells = ASG->cells();
    Delete_Grid_Row(r, cells);
    ASG->setCells(cells);
}

// Unlike a deletion, this asks nothing first.
void PdoEditorWindow::Btn_InsRowClick() {
    ASG->commitOpenEditor();
    GridCells cells = ASG->cells();
    Insert_Grid_Row(ASG->currentGridRow(), cells);
    ASG->setCells(cells);
}

// Adds the PDOs of a data sheet to the table, all or none: the work is done on copies, and the
// grid is changed only once no complaint is left.
void PdoEditorWindow::importDataSheet() {
    if (!m_services.inputs)
        return;
    ASG->commitOpenEditor();
    const QString title = m_importAction->text();
    const QString path = m_services.inputs->openFileName(this, title, dataSheetFilter());
    if (path.isEmpty())
        return;
    QString error;
    const std::optional<DataSheet> sheet = DataSheet::read(path, &error);
    if (!sheet) {
        m_services.messages.error(this, error);
        return;
    }
    // First read without a node ID; only if the sheet's values turn out to depend on one is the
    // user asked, and the sheet read again with the answer.
    NodePdoList pdos = readNodePdos(*sheet, m_setup.kind, std::nullopt);
    if (pdos.nodeIdNeeded) {
        const std::optional<int> node =
            m_services.inputs->number(this, title, ownText(T::pdoImportNodeId), 1,
                                      ConfigurationLimits::NodeIdMin, ConfigurationLimits::NodeIdMax);
        if (!node)
            return;
        pdos = readNodePdos(*sheet, m_setup.kind, node);
    }

    GridCells cells = ASG->cells();
    // Only the rows above the first blank Cob-ID take part in the import.
    const QList<QStringList> table = pdoCellRowsInUse(cells);
    const int used = int(table.size());
    // New rows go below the last one in use; rows the next OK would not keep are not overwritten.
    if (!pdoRowsOkWouldDrop(cells).isEmpty()) {
        // With 3 rows in use the message names row 4, the blank one to fill or clear up first.
        m_services.messages.error(this, ownText(T::pdoImportEmptyCobIdAbove).arg(used + 1));
        return;
    }
    const QString tableName = QFileInfo(tablePath()).fileName();
    // The heading row is taken off, so the limit passed is the number of data rows the grid has.
    const PdoImport result = importNodePdos(table, m_setup.kind, pdos, cells.rowCount() - 1, tableName);
    QStringList refused = result.errors;
    if (refused.isEmpty()) {
        // The rows are judged as OK and --check judge them, in their words.
        const ConfigurationFiles files =
            ConfigurationFiles::read(m_state.File_ParGen, m_state.File_RPDO, m_state.File_TPDO);
        const ConfigurationCheckTexts texts = configurationCheckTexts(m_state.SL_Lang, m_state.ownTexts);
        // Asked only when the import itself had no errors, as `result` is then complete enough to
        // be judged with the other files.
        refused = ConfigurationReport{importProblems(files, m_setup.kind, table, result, texts)}.lines();
    }
    if (!refused.isEmpty()) {
        m_services.messages.error(this, refused.join(u'\n') + u'\n' + ownText(T::pdoImportNothing));
        return;
    }
    // Written from row 1, so result.rows holds the rows already in use as well as the new ones;
    // the shift by one skips the headings.
    for (int i = 0; i < result.rows.size(); ++i)
        for (int c = 0; c < result.rows[i].size(); ++c)
            cells.setText(c + 1, i + 1, result.rows[i][c]);
    // m_shown stays as it was, so closing the window now asks whether to save the import.
    ASG->setCells(cells);
    // An empty summary means that the sheet had no PDO to bring in, which is told as information
    // and not as an error.
    m_services.messages.information(this, result.summary.isEmpty()
                                              ? ownText(T::pdoImportNoPdo).arg(QFileInfo(path).fileName())
                                              : result.summary.join(u'\n'));
}

void PdoEditorWindow::showEvent(QShowEvent *event) {
    // Centred on the screen, not on the main window that opens it.
    if (!event->spontaneous())
        look::centreOnScreen(this);
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; loading again then would throw away the user's edits.
    if (!event->spontaneous())
        FormShow();
}
