#include "lang/init_lang.h"

#include "core/app_state.h"
#include "lang/default_lang.h"
#include "lang/lang_file.h"

#include <QDir>
#include <QFileInfo>

QString fileWithSuffixAnyCase(const QString &folder, const QString &stem, const QString &suffix) {
    const QDir dir(folder);
    const QString exact = dir.filePath(stem + suffix);
    // The listing tells the spelling, not an open: Windows finds "Upper.LNG" as "Upper.lng" too.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (entries.contains(stem + suffix, Qt::CaseSensitive))
        return exact;
    for (const QString &entry : entries) {
        if (entry.size() == stem.size() + suffix.size() && entry.startsWith(stem, Qt::CaseSensitive) &&
            entry.endsWith(suffix, Qt::CaseInsensitive))
            return dir.filePath(entry);
    }
    return exact;
}

QString langFilePath(const QString &Language_Dir, const QString &Language_Name) {
    // The name comes from the settings file; it must not lead out of the language folder.
    if (Language_Name.isEmpty() || Language_Name.contains(u'/') || Language_Name.contains(u'\\'))
        return {};
    return fileWithSuffixAnyCase(Language_Dir, Language_Name, QStringLiteral(".lng"));
}

void Init_Lang(QStringList &SL_Lang, int &Lang_Count, QStringList &ownTexts, const QString &Language_Dir,
               QString &Language_Name) {
    // Both tables must be full before a file is applied: entries it omits keep these texts, and
    // the size of ownTexts limits the "TXT" numbers.
    Fill_Default_Lang(SL_Lang, Lang_Count);
    ownTexts = defaultOwnTexts();

    const QString chosen = langFilePath(Language_Dir, Language_Name);
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile()) {
        // A file that exists but cannot be read leaves the built-in texts.
        Load_Lang_File(SL_Lang, Lang_Count, ownTexts, chosen);
        return;
    }
    Language_Name = QStringLiteral("English");
    const QString english = langFilePath(Language_Dir, Language_Name);
    if (QFileInfo(english).isFile())
        Load_Lang_File(SL_Lang, Lang_Count, ownTexts, english);
}

void Init_Lang(AppState &state) {
    Init_Lang(state.SL_Lang, state.Lang_Count, state.ownTexts, state.Language_Dir, state.Language_Name);
}
