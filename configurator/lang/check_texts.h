#pragma once

#include "project/configuration_check.h"

#include <QStringList>

// The messages of the configuration check in the language of the string table: the editors' own
// texts where they have one, so the check says what the editor would say, and the program's own
// texts for the checks the table has no entry for.
ConfigurationCheckTexts configurationCheckTexts(const QStringList &table, const QStringList &ownTexts);
// The same from the built-in English texts.
ConfigurationCheckTexts builtInCheckTexts();
