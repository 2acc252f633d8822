#pragma once

#include "common/result_document.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace ser48260 {

// The keys every result document of our programs opens with, from the one writer of them
// (common/result_document): what --json prints and the fleet's JSON report. The updaters'
// documents hold their devices in keys of their own rather than in entries.
QJsonObject resultEnvelope(const QString &program, const QString &programVersion, const QString &command,
                           int exitCode, const QString &outcome);

// The document, indented, ending in a line break.
QByteArray resultJson(const QJsonObject &document);

} // namespace ser48260
