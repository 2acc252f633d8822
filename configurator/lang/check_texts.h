#pragma once

#include "project/configuration_check.h"

#include <QStringList>

// The messages of the configuration check in the language of the string table: the editors' own
// texts where they have one, so the check says what the editor would say.
ConfigurationCheckTexts configurationCheckTexts(const QStringList &table);
