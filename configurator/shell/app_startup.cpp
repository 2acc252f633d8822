#include "shell/app_startup.h"

#include "core/app_state.h"
#include "core/base_folders.h"
#include "lang/init_lang.h"
#include "shell/settings_file.h"

#include <QDir>
#include <QFileInfo>

bool isPlainConfigurationName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\');
}

void initAppState(AppState &state, const BaseFolders &folders) {
    state.Exe_Dir = folders.Exe_Dir;
    state.Master_Dir = folders.Master_Dir;
    state.userMasterDir = folders.userMasterDir;
    state.Projects_Dir = folders.Projects_Dir;
    state.Language_Dir = folders.Language_Dir;
    state.settingsDir = folders.settingsDir;
    // Not reported when it fails: later operations that need a folder fail in their own way.
    // MASTER of an installed program is read-only and is not ours to create.
    // An installed copy's user puts firmware into a MASTER of their own; the system's is root's.
    QDir().mkpath(folders.perUser ? state.userMasterDir : state.Master_Dir);
    QDir().mkpath(state.Projects_Dir);
    // A new user of an installed copy starts with the language files it ships; when the copy
    // fails (a full disk) no folder is made, so that the next start tries again.
    if (QString why;
        folders.perUser && !seedLanguageFolder(folders.shippedLanguageDir, state.Language_Dir, &why))
        qWarning("SW48260: %s", qPrintable(why));
    else
        QDir().mkpath(state.Language_Dir);

    state.Project_Name.clear();
    state.Project_Dir.clear();
    const Settings settings =
        readSettingsFile(QDir(state.settingsDir).filePath(settingsFileName)).value_or(Settings{});
    applySettings(state, settings);

    Init_Lang(state);

    const QString folder = QDir(state.Projects_Dir).filePath(state.Project_Name);
    if (isPlainConfigurationName(state.Project_Name) && QFileInfo(folder).isDir())
        state.Project_Dir = folder;
    else
        state.Project_Dir.clear();
}
