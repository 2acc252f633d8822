/*
 * Turns the outcomes of a fleet run into one JSON document, and that document into CSV rows.
 * fleetDocument starts from the common result envelope, adds the facts of the whole run and the
 * distinct files it sends, then appends one deviceEntry per outcome in the order given. reportCsv
 * reads only that JSON and never the outcomes, so the keys and value types written here are the
 * contract between the two. An entry carried over from a resumed report takes the same path as a
 * fresh one.
 */
#include "updater/fleet/fleet_document.h"

#include "updater/sequence/result_envelope.h"
#include "updater/sequence/status_texts.h"

#include <QDir>
#include <QJsonArray>
#include <QSet>

namespace tcp48260 {

namespace {

// An empty path stands for "no file" and becomes null. toObject() on that null gives an empty
// object, so reportCsv ends up with an empty hash column without a special case.
QJsonValue fileObject(const FileDigest &file) {
    if (file.path.isEmpty())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("path"), QDir::toNativeSeparators(file.path)},
                       {QStringLiteral("sha256"), file.sha256},
                       {QStringLiteral("size"), file.size}};
}

QString stamp(const QDateTime &at) {
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// The words are read back by carryOverEarlier: it carries over an entry that says "ok" and skips
// the image comparison for "refused". Changing either word here breaks resuming.
QString result(const DeviceOutcome &o) {
    // Must come first: notStarted() is false for a refused device, because toRun() is, so it would
    // otherwise be judged by endedWell() as if it had been contacted.
    if (o.refused())
        return QStringLiteral("refused");
    if (o.notStarted())
        return QStringLiteral("not started");
    return o.endedWell() ? QStringLiteral("ok") : QStringLiteral("failed");
}

QByteArray csvField(const QString &text) {
    QByteArray bytes = text.toUtf8();
    // Quotes are added only where a separator, quote or line break needs them, and inner quotes
    // are doubled: a"b becomes "a""b".
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        bytes = '"' + bytes.replace('"', "\"\"") + '"';
    return bytes;
}

} // namespace

QJsonObject deviceEntry(const DeviceOutcome &o) {
    if (o.isEarlier()) {
        // The entry keeps the seconds, wave and statuses of the run that made it; only the flag
        // changes, replacing the false written back then.
        QJsonObject entry = o.earlier;
        entry.insert(QStringLiteral("earlier"), true);
        return entry;
    }
    // The status codes start at 0, so for a device never contacted they would be put into words as
    // though a sequence had reported them. Its phases become null instead.
    const bool ran = !o.refused() && !o.notStarted();
    QJsonObject phases;
    if (ran)
        phases = {{QStringLiteral("init"), ser48260::initStatusText(o.init).text},
                  {QStringLiteral("firmware"), ser48260::firmStatusText(o.firmware).text},
                  {QStringLiteral("project"), ser48260::projStatusText(o.project).text}};
    // The errors come from the image check for a refused device and from the run for another,
    // never from both. A refused device keeps the exit code runFleet gave it, so a number there
    // does not prove contact; non-null phases do.
    return QJsonObject{
        {QStringLiteral("kind"), QStringLiteral("device")},
        {QStringLiteral("text"), outcomeLine(o)},
        {QStringLiteral("device"), o.device.name()},
        {QStringLiteral("address"), o.device.endpoint.host()},
        {QStringLiteral("port"), int(o.device.endpoint.tcpPort)},
        {QStringLiteral("line"), o.device.line},
        {QStringLiteral("config"), o.device.config.isEmpty() ? QJsonValue::Null : QJsonValue(o.device.config)},
        {QStringLiteral("source"), sourceWord(o.image.source)},
        {QStringLiteral("image"), fileObject(o.image.file)},
        {QStringLiteral("result"), result(o)},
        {QStringLiteral("phases"), ran ? QJsonValue(phases) : QJsonValue::Null},
        {QStringLiteral("exitCode"), o.exitCode < 0 ? QJsonValue::Null : QJsonValue(o.exitCode)},
        {QStringLiteral("seconds"), o.seconds},
        {QStringLiteral("retries"), o.retries},
        {QStringLiteral("wave"), o.wave},
        {QStringLiteral("errors"), QJsonArray::fromStringList(o.refused() ? o.image.errors : o.problems)},
        {QStringLiteral("warnings"), QJsonArray::fromStringList(o.image.warnings)},
        {QStringLiteral("earlier"), false},
    };
}

QJsonObject fleetDocument(const FleetFacts &facts, const QList<DeviceOutcome> &outcomes) {
    // The envelope's word follows the exit code alone: 0 gives "updated", anything else "failed",
    // even when some devices ended well.
    QJsonObject doc = ser48260::resultEnvelope(QStringLiteral("TCP_48260_Update"), facts.programVersion,
                                               QStringLiteral("fleet"), facts.exitCode,
                                               facts.exitCode == 0 ? QStringLiteral("updated")
                                                                   : QStringLiteral("failed"));
    doc.insert(QStringLiteral("list"), QDir::toNativeSeparators(facts.list));
    doc.insert(QStringLiteral("start"), stamp(facts.started));
    doc.insert(QStringLiteral("end"), stamp(facts.ended));
    doc.insert(QStringLiteral("operations"), QJsonObject{{QStringLiteral("FW"), facts.fw},
                                                         {QStringLiteral("FR"), facts.fr},
                                                         {QStringLiteral("PW"), facts.pw},
                                                         {QStringLiteral("PR"), facts.pr}});
    doc.insert(QStringLiteral("firmware"), fileObject(facts.firmware));
    // Every distinct file the run sends, once.
    QJsonArray images;
    QSet<QString> seen;
    auto addImage = [&](const QString &role, const FileDigest &file) {
        // Path and hash together are the key: ten devices taking the command line's image add one
        // entry, while equal bytes stored at two paths add two.
        const QString key = file.path + QLatin1Char('\n') + file.sha256;
        if (file.path.isEmpty() || seen.contains(key))
            return;
        seen.insert(key);
        QJsonObject image = fileObject(file).toObject();
        image.insert(QStringLiteral("role"), role);
        images.append(image);
    };
    addImage(QStringLiteral("firmware"), facts.firmware);
    // Nothing is sent to a carried-over device, so its image is left out. A refused one has no
    // file path, and addImage drops it.
    for (const DeviceOutcome &o : outcomes)
        if (!o.isEarlier())
            addImage(QStringLiteral("configuration"), o.image.file);
    doc.insert(QStringLiteral("images"), images);
    QJsonArray waves;
    // The list counts from 0 and the report from 1, as DeviceOutcome::wave does: sizes 1 and 5
    // become wave 1 with 1 device and wave 2 with 5.
    for (int i = 0; i < facts.waves.size(); ++i)
        waves.append(QJsonObject{{QStringLiteral("wave"), i + 1}, {QStringLiteral("devices"), facts.waves[i]}});
    doc.insert(QStringLiteral("waves"), waves);
    doc.insert(QStringLiteral("maxFailures"),
               facts.maxFailures.isEmpty() ? QJsonValue::Null : QJsonValue(facts.maxFailures));
    doc.insert(QStringLiteral("stoppedByFailures"), facts.stoppedByFailures);
    doc.insert(QStringLiteral("resumed"),
               facts.resumed.isEmpty() ? QJsonValue::Null : QJsonValue(QDir::toNativeSeparators(facts.resumed)));
    QJsonArray entries;
    for (const DeviceOutcome &o : outcomes)
        entries.append(deviceEntry(o));
    doc.insert(QStringLiteral("entries"), entries);
    return doc;
}

QByteArray reportCsv(const QJsonObject &document) {
    QByteArray csv = "device,init,firmware,project,exit code,seconds,retries,firmware sha256,image sha256\r\n";
    // One hash serves all rows, carried-over ones included, since carryOverEarlier refuses a
    // report made with another firmware image.
    const QString firmware = document.value(QStringLiteral("firmware")).toObject().value(QStringLiteral("sha256")).toString();
    for (const QJsonValue &value : document.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject e = value.toObject();
        const QJsonObject phases = e.value(QStringLiteral("phases")).toObject();
        const QString result = e.value(QStringLiteral("result")).toString();
        const QJsonValue exit = e.value(QStringLiteral("exitCode"));
        // Without phases the init column shows the result word, so a refused device reads
        // "refused" followed by two empty columns. A null exit code stays empty, because a 0 would
        // read as success. QByteArray::number ignores the locale, so a decimal comma cannot split
        // the seconds into two columns.
        csv += csvField(e.value(QStringLiteral("device")).toString()) + ',' +
               csvField(phases.isEmpty() ? result : phases.value(QStringLiteral("init")).toString()) + ',' +
               csvField(phases.value(QStringLiteral("firmware")).toString()) + ',' +
               csvField(phases.value(QStringLiteral("project")).toString()) + ',' +
               (exit.isDouble() ? QByteArray::number(exit.toInt()) : QByteArray()) + ',' +
               QByteArray::number(e.value(QStringLiteral("seconds")).toDouble(), 'f', 1) + ',' +
               QByteArray::number(e.value(QStringLiteral("retries")).toInt()) + ',' + firmware.toLatin1() + ',' +
               e.value(QStringLiteral("image")).toObject().value(QStringLiteral("sha256")).toString().toLatin1() +
               "\r\n";
    }
    return csv;
}

} // namespace tcp48260
