#pragma once

#include "common/result_document.h"
#include "project/configuration_check.h"

#include <QString>

// --check's result: one entry a problem ("error" or "warning", its line and its parts); exit 1
// when there is any.
ResultDocument checkDocument(const QString &folder, const ConfigurationReport &report);
