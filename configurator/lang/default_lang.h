#pragma once

#include <QStringList>

struct AppState;

// The built-in English texts, entry 0 first.
QStringList defaultLangTexts();

// Refills the table with the built-in English texts and sets Lang_Count.
void Fill_Default_Lang(QStringList &SL_Lang, int &Lang_Count);

// The program's own texts in English, number 0 first (T::OwnText).
QStringList defaultOwnTexts();

// Both tables in English, as the windows show them before any language file.
void fillDefaultTexts(AppState &state);
