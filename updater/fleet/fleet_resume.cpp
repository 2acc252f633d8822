/*
 * Marks the devices that ended well in an earlier report, so that this run leaves them alone.
 * carryOverEarlier reads the report, then checks that its devices, firmware and configuration
 * images are those of this run, and only after that changes the outcomes. A refusal therefore
 * leaves them untouched. The outcomes must already carry their image digests.
 */
#include "updater/fleet/fleet_resume.h"

#include "updater/link/regular_file.h"
#include "updater/sequence/result_envelope.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace tcp48260 {

namespace {

// A report of a few thousand devices is a few megabytes.
constexpr qint64 largestReport = 64 << 20;

// A null or missing file yields an empty hash, so "no file then" matches "no file now".
QString sha(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toObject().value(QStringLiteral("sha256")).toString();
}

} // namespace

bool carryOverEarlier(const QString &report, const FileDigest &firmware, QList<DeviceOutcome> &outcomes,
                      QString *problem) {
    const QString shown = QDir::toNativeSeparators(report);
    auto refuse = [&](const QString &why) {
        *problem = QStringLiteral("Error!!! --resume %1 %2").arg(shown, why);
        return false;
    };
    QFile file;
    QString why;
    if (!ser48260::openRegularFile(file, report, QIODevice::ReadOnly, &why))
        return refuse(QStringLiteral("cannot be read: %1").arg(why));
    // The extra byte reveals a file over the limit without loading the rest of it.
    const QByteArray bytes = file.read(largestReport + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > largestReport)
        return refuse(QStringLiteral("cannot be read: %1")
                          .arg(bytes.size() > largestReport ? QStringLiteral("too long") : file.errorString()));
    // Bytes that are no JSON object give an empty one, and a missing version reads as 0; both fail
    // the test below.
    const QJsonObject doc = QJsonDocument::fromJson(bytes).object();
    const int version = doc.value(QStringLiteral("version")).toInt();
    if (doc.value(QStringLiteral("schema")).toString() != ResultDocument::schemaName() ||
        doc.value(QStringLiteral("program")).toString() != QLatin1String("TCP_48260_Update") ||
        doc.value(QStringLiteral("command")).toString() != QLatin1String("fleet") || version < 1 ||
        version > ResultDocument::SchemaVersion)
        return refuse(QStringLiteral("is not a JSON report of TCP_48260_Update --fleet"));

    QHash<QString, QJsonObject> earlier;
    for (const QJsonValue &value : doc.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("kind")).toString() == QLatin1String("device"))
            earlier.insert(entry.value(QStringLiteral("device")).toString(), entry);
    }
    QSet<QString> listed;
    for (const DeviceOutcome &o : outcomes)
        listed.insert(o.device.name());
    // Compared as sets: the list may be reordered between runs, but adding or removing a device
    // refuses the report.
    if (listed != QSet<QString>(earlier.keyBegin(), earlier.keyEnd()))
        return refuse(QStringLiteral("is the report of another list: its devices are not this list's"));

    if (sha(doc, "firmware") != firmware.sha256)
        return refuse(QStringLiteral("was made with another firmware image than %1")
                          .arg(QDir::toNativeSeparators(firmware.path)));
    // A pass of its own before any marking, so a mismatch at the last device cannot leave earlier
    // ones already carried over.
    for (const DeviceOutcome &o : outcomes) {
        const QJsonObject entry = earlier.value(o.device.name());
        // A folder refused then had no image; the one it builds now is its first.
        if (entry.value(QStringLiteral("result")).toString() == QLatin1String("refused"))
            continue;
        // Only hashes are compared, since a folder's image is built at a new temporary path in
        // each run.
        if (sha(entry, "image") != o.image.file.sha256)
            return refuse(QStringLiteral("was made with another configuration image for %1 (line %2)")
                              .arg(o.device.name())
                              .arg(o.device.line));
    }
    for (DeviceOutcome &o : outcomes) {
        const QJsonObject entry = earlier.value(o.device.name());
        // Failed, refused and unstarted devices run again. An entry that was itself carried over
        // still says "ok", so a resumed report can be resumed in turn.
        if (entry.value(QStringLiteral("result")).toString() == QLatin1String("ok"))
            o.earlier = entry;
    }
    return true;
}

} // namespace tcp48260
