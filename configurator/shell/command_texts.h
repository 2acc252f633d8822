#pragma once

#include "lang/string_tables.h"

#include <QString>
#include <optional>

// The texts the commands speak in: those of the language file langFile when one is given, else
// those of the language the user chose in the windows (English when none was chosen). Nothing
// when langFile cannot be read, with the reason in error.
std::optional<StringTables> commandTexts(const QString &langFile, QString *error);
