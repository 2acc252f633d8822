#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace ser48260 {

// The keys every result document of our programs opens with (schema "sw48260-result"): what
// --json prints and the fleet's JSON report. The updaters' documents are made through this one
// function, so that they move to a shared writer in one place.
QJsonObject resultEnvelope(const QString &program, const QString &programVersion, const QString &command,
                           int exitCode, const QString &outcome);
// Raised when a key changes meaning or goes; new keys and new entry kinds keep it.
inline constexpr int resultSchemaVersion = 1;
inline constexpr const char *resultSchemaName = "sw48260-result";

// The document, indented, ending in a line break.
QByteArray resultJson(const QJsonObject &document);

} // namespace ser48260
