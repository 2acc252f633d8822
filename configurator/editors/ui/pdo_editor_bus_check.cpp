// The PDO editors' "Check bus…": the table as shown, judged on a bus with the nodes the user picks.
#include "editors/ui/pdo_editor_window.h"

#include "core/app_state.h"
#include "project/bus_check.h"
#include "project/configuration_files.h"
#include "project/configuration_limits.h"
#include "project/pdo_cells.h"
#include "project/pdo_import.h"

#include <QAction>

// Reads the picked data sheets as nodes, asks for the ID of each, then judges the configuration
// with the table on screen in place of its file. Nothing is written, and a cancelled dialog ends
// the check without a result.
void PdoEditorWindow::checkBus() {
    if (!m_services.inputs)
        return;
    // Text still in an open cell editor would otherwise be missing from ASG->cells().
    ASG->commitOpenEditor();
    const QString title = m_checkBusAction->text();
    const QStringList paths = m_services.inputs->openFileNames(this, title, dataSheetFilter());
    if (paths.isEmpty())
        return;
    QList<BusSheetName> names;
    for (const QString &path : paths)
        names << BusSheetName{path, std::nullopt};
    QString error;
    std::optional<QList<BusNode>> nodes = readBusNodes(names, &error);
    if (!nodes) {
        m_services.messages.error(this, error);
        return;
    }
    // Each node's ID, offered as its sheet's own where it has one.
    for (BusNode &node : *nodes) {
        // A sheet without an ID of its own is offered 1.
        const std::optional<int> own = commissionedNodeId(*node.sheet, nullptr);
        const std::optional<int> id = m_services.inputs->number(
            this, title, ownText(T::busCheckNodeId).arg(node.sheet->fileName()), own.value_or(1),
            ConfigurationLimits::NodeIdMin, ConfigurationLimits::NodeIdMax);
        // Cancelling one ID drops the whole check, since a bus with a node left out would be
        // judged differently.
        if (!id)
            return;
        node.nodeId = *id;
    }

    // The other table and ParGen.xml are judged as last saved.
    ConfigurationFiles files = ConfigurationFiles::read(m_state.File_ParGen, m_state.File_RPDO, m_state.File_TPDO);
    QList<PdoRow> shown;
    for (const QStringList &cells : pdoCellRowsInUse(ASG->cells()))
        shown << (m_setup.kind == PdoTable::Receive ? rpdoRowOfCells(cells) : tpdoRowOfCells(cells));
    // Marked as loaded even if the file is missing or unreadable, because the rows come from the
    // screen.
    if (m_setup.kind == PdoTable::Receive)
        files.rpdo = RpdoFile{ProjectXml::State::Loaded, {}, shown};
    else
        files.tpdo = TpdoFile{ProjectXml::State::Loaded, {}, shown};

    // The :: is needed: inside the class, the name alone finds this method and not the free
    // function.
    const ConfigurationReport report{::checkBus(files, *nodes)};
    if (report.isEmpty()) {
        m_services.messages.information(this, ownText(T::busCheckConsistent));
        return;
    }
    const QString &table = m_setup.kind == PdoTable::Receive ? files.rpdoName : files.tpdoName;
    // Selects the row of the first problem in this table. Problem rows count from 1 and
    // setCurrentCell from 0, so row 3 becomes index 2.
    for (const ConfigurationProblem &p : report.problems)
        if (p.file == table && p.row > 0) {
            ASG->setCurrentCell(p.row - 1, 0);
            break;
        }
    const QString lines = report.lines().join(u'\n');
    if (report.hasErrors())
        m_services.messages.error(this, lines);
    else
        m_services.messages.information(this, lines);
}
