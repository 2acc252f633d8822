#include "updater/sequence/result_envelope.h"

#include <QJsonDocument>

namespace ser48260 {

QJsonObject resultEnvelope(const QString &program, const QString &programVersion, const QString &command,
                           int exitCode, const QString &outcome) {
    return QJsonObject{{QStringLiteral("schema"), QLatin1String(resultSchemaName)},
                       {QStringLiteral("version"), resultSchemaVersion},
                       {QStringLiteral("program"), program},
                       {QStringLiteral("programVersion"), programVersion},
                       {QStringLiteral("command"), command},
                       {QStringLiteral("exitCode"), exitCode},
                       {QStringLiteral("outcome"), outcome}};
}

QByteArray resultJson(const QJsonObject &document) {
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

} // namespace ser48260
