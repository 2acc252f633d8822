#include "core/project_selection.h"

#include "project/pargen_file.h"

#include <QDir>

namespace {
QString inProject(const QString &projectDir, const QString &fileName) {
    // No active configuration: no path, so nothing can read a file at the root of the disk.
    return projectDir.isEmpty() ? QString() : QDir(projectDir).filePath(fileName);
}
} // namespace

void Set_Files(AppState &state) {
    state.File_ParGen = inProject(state.Project_Dir, QStringLiteral("ParGen.xml"));
    state.File_RPDO = inProject(state.Project_Dir, QStringLiteral("rpdodef.xml"));
    state.File_TPDO = inProject(state.Project_Dir, QStringLiteral("Transmit_Pdo.xml"));
}

int Select_Type_260(const AppState &state) {
    return readDeviceType(state.File_ParGen);
}
