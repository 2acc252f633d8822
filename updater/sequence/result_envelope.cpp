/*
 * Builds the opening keys of a result document and turns a finished document into JSON bytes.
 */
#include "updater/sequence/result_envelope.h"

#include <QJsonDocument>

namespace ser48260 {

QJsonObject resultEnvelope(const QString &program, const QString &programVersion, const QString &command,
                           int exitCode, const QString &outcome) {
    ResultDocument document(program, programVersion, command);
    document.setExit(exitCode, outcome);
    QJsonObject envelope = document.toJson();
    // Callers add their own content; singleRunDocument, for one, inserts its own entries key last.
    envelope.remove(QStringLiteral("entries"));
    return envelope;
}

QByteArray resultJson(const QJsonObject &document) {
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

} // namespace ser48260
