/*
 * Picks the string table a command speaks with: an English table is the start, and either the
 * given language file or the language named in the settings is applied to it, the given file
 * taking precedence so that the settings are then not read at all.
 */
#include "shell/command_texts.h"

#include "core/base_folders.h"
#include "lang/init_lang.h"
#include "lang/lang_file.h"
#include "shell/settings_file.h"

#include <QDir>

std::optional<StringTables> commandTexts(const QString &langFile, QString *error) {
    StringTables texts = StringTables::english();
    if (!langFile.isEmpty()) {
        int count = int(texts.SL_Lang.size());
        if (!Load_Lang_File(texts.SL_Lang, count, texts.ownTexts, langFile, nullptr, error))
            return std::nullopt;
        return texts;
    }
    // Read only: a command creates no folder and no settings file.
    const BaseFolders folders = locateBaseFolders();
    const std::optional<Settings> settings =
        readSettingsFile(QDir(folders.settingsDir).filePath(settingsFileName));
    // No settings leave the English table as it is; error is not set on this path.
    if (!settings)
        return texts;
    QString name = settings->Language_Name;
    int count = 0;
    Init_Lang(texts.SL_Lang, count, texts.ownTexts, folders.Language_Dir, name);
    return texts;
}
