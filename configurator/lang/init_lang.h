#pragma once

#include <QString>
#include <QStringList>

struct AppState;

// Path of `stem` + `suffix` in `folder`, the suffix matched ignoring case so that files copied
// from Windows ("Upper.LNG", "Upper.Bmp") are found: the exact spelling when it exists, else the
// first such file in name order, else the exact spelling (which does not exist).
QString fileWithSuffixAnyCase(const QString &folder, const QString &stem, const QString &suffix);

// Path of the language file of a language, or empty when the name cannot name a file in the
// language folder (empty, or holding a path separator).
QString langFilePath(const QString &Language_Dir, const QString &Language_Name);

// The start-up load: built-in texts, then <Language_Dir>/<Language_Name>.lng when it exists,
// else Language_Name becomes "English" and English.lng applies when it exists. The same file sets
// the string table and the program's own texts.
void Init_Lang(QStringList &SL_Lang, int &Lang_Count, QStringList &ownTexts, const QString &Language_Dir,
               QString &Language_Name);

// The same on the application state's fields.
void Init_Lang(AppState &state);
