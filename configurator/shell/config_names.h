#pragma once

#include <QString>
#include <QStringList>

// Names of configuration folders under PROJECTS.
namespace config_names {

// False for names that could leave PROJECTS or could not travel to Windows: separators, "." and "..",
// < > : " | ? *, control characters, a leading dot (hidden here), a trailing dot or blank, and
// the reserved device names (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension).
bool isPortableName(const QString &name);

// The entry of `projectsDir` whose name equals `name` ignoring letter case, or empty.
QString findIgnoringCase(const QString &projectsDir, const QString &name);

// Why a new configuration (or a new name for one) cannot be called `name` in projectsDir.
enum class NameProblem { None, Empty, NotPortable, FolderExists, FileExists };
NameProblem newNameProblem(const QString &projectsDir, const QString &name);

// The configuration folders of `projectsDir`, sorted ignoring case; hidden folders and files are
// left out.
QStringList listConfigurations(const QString &projectsDir);

// Index in `SL` of the first name equal to `snc` ignoring the case of a to z; -1 if none.
int Search_Open_Conf(const QStringList &SL, const QString &snc);

} // namespace config_names
