/*
 * Vets names for configuration folders and looks up existing ones. newNameProblem is the gate for
 * a new name: it applies isPortableName first and then asks findIgnoringCase whether the name is
 * taken. The disk is read afresh on each call and nothing is cached or reserved, so an answer
 * holds just for the moment it was given.
 */
#include "shell/config_names.h"

#include "shell/ascii_case.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace config_names {

bool isPortableName(const QString &name) {
    // "." and ".." start with a dot; two dots inside a name climb nowhere.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("<>:\"/\\|?*").contains(c))
            return false;
    }
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    // Windows reserves these device names whatever extension follows.
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])( *\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // "nul", "Com1.txt" and "aux .bak" match and are refused, while "COM10" and "CONSOLE" pass.
    return !device.match(name).hasMatch();
}

// Hidden and system entries are searched too, because they occupy a name even though
// listConfigurations does not show them.
QString findIgnoringCase(const QString &projectsDir, const QString &name) {
    const QStringList entries =
        QDir(projectsDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QStringList listConfigurations(const QString &projectsDir) {
    QStringList names = QDir(projectsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names differing just in case, such as "Plant" and "plant", are ordered by code unit,
        // which keeps the list the same from call to call.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

int Search_Open_Conf(const QStringList &SL, const QString &snc) {
    const QString wanted = upperAsciiLetters(snc);
    for (int i = 0; i < SL.size(); ++i) {
        if (upperAsciiLetters(SL.at(i)) == wanted)
            return i;
    }
    return -1;
}

NameProblem newNameProblem(const QString &projectsDir, const QString &name) {
    if (name.isEmpty())
        return NameProblem::Empty;
    // Names that would leave PROJECTS or could not be copied to Windows are refused before
    // anything is created.
    if (!isPortableName(name))
        return NameProblem::NotPortable;
    const QString existing = findIgnoringCase(projectsDir, name);
    if (existing.isEmpty())
        return NameProblem::None;
    // isDir follows links, so a link to a folder counts as a folder and a dangling one as a file.
    return QFileInfo(QDir(projectsDir).filePath(existing)).isDir() ? NameProblem::FolderExists
                                                                   : NameProblem::FileExists;
}

} // namespace config_names
