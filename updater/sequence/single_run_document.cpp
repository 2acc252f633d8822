#include "updater/sequence/single_run_document.h"

#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/file_digest.h"
#include "updater/sequence/result_envelope.h"
#include "updater/sequence/status_texts.h"

#include <QDir>
#include <QJsonArray>

namespace ser48260 {

namespace {

QJsonValue imageObject(bool sent, const QString &path) {
    if (!sent || path.isEmpty())
        return QJsonValue::Null;
    const FileDigest digest = digestOf(path);
    return QJsonObject{{QStringLiteral("path"), QDir::toNativeSeparators(path)},
                       {QStringLiteral("sha256"), digest.sha256},
                       {QStringLiteral("size"), digest.size}};
}

QString outcomeWord(int exitCode) {
    switch (exitCode) {
    case exit_code::Ok:
        return QStringLiteral("updated");
    case exit_code::Closed:
        return QStringLiteral("stopped");
    default:
        return QStringLiteral("failed");
    }
}

} // namespace

QJsonObject singleRunDocument(const ResultProgram &program, const UpdateRequest &request, const SingleRunEnd &end) {
    QJsonObject doc =
        resultEnvelope(program.name, program.version, QStringLiteral("update"), end.exitCode, outcomeWord(end.exitCode));
    doc.insert(QStringLiteral("device"), request.deviceName());
    doc.insert(QStringLiteral("operations"), QJsonObject{{QStringLiteral("FW"), request.Do_FW},
                                                         {QStringLiteral("FR"), request.Do_FR},
                                                         {QStringLiteral("PW"), request.Do_PW},
                                                         {QStringLiteral("PR"), request.Do_PR}});
    doc.insert(QStringLiteral("firmware"), imageObject(request.Do_FW, request.Firmware_File));
    doc.insert(QStringLiteral("image"), imageObject(request.Do_PW, request.projectFile()));
    doc.insert(QStringLiteral("seconds"), end.seconds);
    QJsonArray entries;
    const std::pair<const char *, QString> phases[] = {{"init", initStatusText(end.init).text},
                                                        {"firmware", firmStatusText(end.firmware).text},
                                                        {"project", projStatusText(end.project).text}};
    for (const auto &[phase, status] : phases)
        entries.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("status")},
                                   {QStringLiteral("text"), QString::fromLatin1(phase).toUpper() + QStringLiteral(" : ") + status},
                                   {QStringLiteral("phase"), QLatin1String(phase)},
                                   {QStringLiteral("status"), status}});
    for (const QString &problem : end.problems)
        entries.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("problem")}, {QStringLiteral("text"), problem}});
    if (!end.stopped.isEmpty())
        entries.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("stopped")}, {QStringLiteral("text"), end.stopped}});
    doc.insert(QStringLiteral("entries"), entries);
    return doc;
}

} // namespace ser48260
