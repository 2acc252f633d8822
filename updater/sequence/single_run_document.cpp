/*
 * Builds the result document of one run, update or audit, from the request, how the run ended and
 * the verdicts if there are any. The envelope comes first, then the device, the operations asked
 * for and the files by content. The entries follow in a fixed order: the three phase statuses, the
 * problems, a stop, the firmware verdict and the configuration verdict. Nothing here talks to the
 * device, but the image files are read again for their digests.
 */
#include "updater/sequence/single_run_document.h"

#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/configuration_audit.h"
#include "updater/sequence/file_digest.h"
#include "updater/sequence/firmware_audit.h"
#include "updater/sequence/result_envelope.h"
#include "updater/sequence/status_texts.h"

#include <QDir>
#include <QJsonArray>

namespace ser48260 {

namespace {

// Null means the run had no use for the file. A file that was used but can no longer be read still
// gives an object, with an empty sha256 and size 0. The digest describes the file as it is when
// the document is built.
QJsonValue imageObject(bool sent, const QString &path) {
    if (!sent || path.isEmpty())
        return QJsonValue::Null;
    const FileDigest digest = digestOf(path);
    return QJsonObject{{QStringLiteral("path"), QDir::toNativeSeparators(path)},
                       {QStringLiteral("sha256"), digest.sha256},
                       {QStringLiteral("size"), digest.size}};
}

// In an audit, 0 gives "same" and 6 gives "different"; its other codes fall through to the switch,
// so a device not found (1) is "failed" and a closed run (5) is "stopped", as for an update.
QString outcomeWord(int exitCode, bool audit) {
    if (audit && (exitCode == exit_code::Ok || exitCode == exit_code::differs))
        return exitCode == exit_code::Ok ? QStringLiteral("same") : QStringLiteral("different");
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

QJsonObject singleRunDocument(const ResultProgram &program, const UpdateRequest &request, const SingleRunEnd &end,
                              const AuditVerdict *audit, const FirmwareVerdict *firmware) {
    const bool audits = request.mode() == UpdateRequest::Mode::Audit;
    QJsonObject doc = resultEnvelope(program.name, program.version,
                                     audits ? QStringLiteral("audit") : QStringLiteral("update"), end.exitCode,
                                     outcomeWord(end.exitCode, audits));
    doc.insert(QStringLiteral("device"), request.deviceName());
    doc.insert(QStringLiteral("operations"), QJsonObject{{QStringLiteral("FW"), request.Do_FW},
                                                         {QStringLiteral("FR"), request.Do_FR},
                                                         {QStringLiteral("PW"), request.Do_PW},
                                                         {QStringLiteral("PR"), request.Do_PR}});
    doc.insert(QStringLiteral("firmware"), audits ? imageObject(request.readsFirmware(), request.options.auditFirmware)
                                                  : imageObject(request.Do_FW, request.Firmware_File));
    // An audit writes nothing, yet it names the image here, because that is what the device is
    // compared with.
    doc.insert(QStringLiteral("image"), imageObject(request.Do_PW || audits, request.projectFile()));
    doc.insert(QStringLiteral("seconds"), end.seconds);
    QJsonArray entries;
    const std::pair<const char *, QString> phases[] = {{"init", initStatusText(end.init).text},
                                                        {"firmware", firmStatusText(end.firmware).text},
                                                        {"project", projStatusText(end.project).text}};
    // The phase appears twice: in capitals in the text, as in "INIT : " before the status, and in
    // lower case under its own key.
    for (const auto &[phase, status] : phases)
        entries.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("status")},
                                   {QStringLiteral("text"), QString::fromLatin1(phase).toUpper() + QStringLiteral(" : ") + status},
                                   {QStringLiteral("phase"), QLatin1String(phase)},
                                   {QStringLiteral("status"), status}});
    for (const QString &problem : end.problems)
        entries.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("problem")}, {QStringLiteral("text"), problem}});
    if (!end.stopped.isEmpty())
        entries.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("stopped")}, {QStringLiteral("text"), end.stopped}});
    if (firmware)
        entries.append(firmware->entry());
    // The verdict's entries are appended one by one, so they lie beside the others in one flat
    // array; appending the array itself would nest it.
    if (audit)
        for (const QJsonValue &entry : audit->entries())
            entries.append(entry);
    doc.insert(QStringLiteral("entries"), entries);
    return doc;
}

} // namespace ser48260
