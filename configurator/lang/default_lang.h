#pragma once

#include <QStringList>

// The built-in English texts, entry 0 first.
QStringList defaultLangTexts();

// Refills the table with the built-in English texts and sets Lang_Count.
void Fill_Default_Lang(QStringList &SL_Lang, int &Lang_Count);
