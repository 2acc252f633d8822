/*
 * Reads the JSON result of a fleet run into one record per device and decides whether that run
 * belongs to a given configuration. readFleetReport settles syntax, schema, command and version
 * before it looks at the entries, and gives up with a reason at the first thing that does not fit.
 * The counts are worked out from the devices' result words on each call, so they follow the list.
 * fleetFitsConfiguration then uses the image digests and configuration paths read here.
 */
#include "report/fleet_facts.h"

#include "common/file_identity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// A missing key and a value that is not a string both give an empty text, which is what the tests
// for required fields rely on.
QString text(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toString();
}

// Anything but an array gives an empty list. An item that is not a string becomes an empty text,
// so the number of items is kept.
QStringList texts(const QJsonObject &o, const char *key) {
    QStringList list;
    for (const QJsonValue &v : o.value(QLatin1String(key)).toArray())
        list << v.toString();
    return list;
}

// Accepts both kinds of slash, so a path written on Windows reads the same on another system:
// "C:\cfg\north\" gives "north". A path without a slash is returned whole.
QString lastPart(QString path) {
    path.replace(u'\\', u'/');
    while (path.endsWith(u'/'))
        path.chop(1);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

int FleetFacts::endedWell() const {
    return int(std::count_if(devices.begin(), devices.end(),
                             [](const FleetDeviceFacts &d) { return d.result == QLatin1String("ok"); }));
}

// A refused device counts as failed. Result words that none of the three counts knows are counted
// nowhere, so the counts need not add up to the number of devices.
int FleetFacts::failed() const {
    return int(std::count_if(devices.begin(), devices.end(), [](const FleetDeviceFacts &d) {
        return d.result == QLatin1String("failed") || d.result == QLatin1String("refused");
    }));
}

int FleetFacts::notStarted() const {
    return int(std::count_if(devices.begin(), devices.end(),
                             [](const FleetDeviceFacts &d) { return d.result == QLatin1String("not started"); }));
}

// why must not be null; it is written only when nullopt is returned.
std::optional<FleetFacts> readFleetReport(const QByteArray &bytes, QString *why) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Text can be valid JSON and still fail here, as "[1]" does. The parser's error is quoted only
    // when there is one.
    if (!doc.isObject()) {
        *why = error.error != QJsonParseError::NoError
                   ? QStringLiteral("not a fleet's report: no JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset)
                   : QStringLiteral("not a fleet's report: no JSON object");
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    if (text(o, "schema") != QLatin1String("sw48260-result") || text(o, "command") != QLatin1String("fleet")) {
        *why = QStringLiteral("not a fleet's report: schema \"%1\", command \"%2\"")
                   .arg(text(o, "schema"), text(o, "command"));
        return std::nullopt;
    }
    // toInt gives 0 for a missing version or one stored as a string, so both are refused. The
    // message shows the value as it was stored.
    if (o.value(QLatin1String("version")).toInt() != 1) {
        *why = QStringLiteral("a fleet's report of schema version %1, which this program does not read")
                   .arg(o.value(QLatin1String("version")).toVariant().toString());
        return std::nullopt;
    }
    FleetFacts f;
    // Trimming removes the joining space when either part is missing.
    f.program = (text(o, "program") + u' ' + text(o, "programVersion")).trimmed();
    f.start = text(o, "start");
    f.end = text(o, "end");
    f.firmwareSha256 = o.value(QLatin1String("firmware")).toObject().value(QLatin1String("sha256")).toString();
    for (const QJsonValue &v : o.value(QLatin1String("entries")).toArray()) {
        const QJsonObject e = v.toObject();
        // Entries of other kinds are passed over without being judged.
        if (text(e, "kind") != QLatin1String("device"))
            continue;
        FleetDeviceFacts d;
        d.device = text(e, "device");
        d.line = e.value(QLatin1String("line")).toVariant().toString();
        d.config = text(e, "config");
        d.result = text(e, "result");
        const QJsonObject phases = e.value(QLatin1String("phases")).toObject();
        d.init = text(phases, "init");
        d.firmware = text(phases, "firmware");
        d.project = text(phases, "project");
        // Read only when it is a number, so a missing exit code keeps the field's initial value
        // instead of turning into 0, the usual code for success.
        if (e.value(QLatin1String("exitCode")).isDouble())
            d.exitCode = e.value(QLatin1String("exitCode")).toInt();
        const QJsonObject image = e.value(QLatin1String("image")).toObject();
        d.imagePath = text(image, "path");
        d.imageSha256 = text(image, "sha256");
        // Taken as a double because toInt would give 0 for a size beyond the range of int. Whole
        // numbers up to 2^53 stay exact.
        if (image.value(QLatin1String("size")).isDouble())
            d.imageSize = qint64(image.value(QLatin1String("size")).toDouble());
        d.errors = texts(e, "errors");
        d.warnings = texts(e, "warnings");
        d.earlier = e.value(QLatin1String("earlier")).toBool();
        // One incomplete device entry rejects the whole report, so the counts cannot silently
        // leave a device out.
        if (d.device.isEmpty() || d.result.isEmpty()) {
            *why = QStringLiteral("not a fleet's report: a device entry without its device or result");
            return std::nullopt;
        }
        f.devices << d;
    }
    if (f.devices.isEmpty()) {
        *why = QStringLiteral("the fleet's report names no device");
        return std::nullopt;
    }
    return f;
}

// One matching device is enough. A device matches by its image's digest or by the last part of its
// configuration path, so "D:\plant\north" fits the name "north" even when the digests differ. why
// is written only on false.
bool fleetFitsConfiguration(const FleetFacts &fleet, const QString &name, const QStringList &imageSha256,
                            QString *why) {
    bool sendsConfiguration = false;
    for (const FleetDeviceFacts &d : fleet.devices) {
        // A device with neither a digest nor a path says nothing about the configuration and is
        // left out of the decision.
        if (d.imageSha256.isEmpty() && d.config.isEmpty())
            continue;
        sendsConfiguration = true;
        if ((!d.imageSha256.isEmpty() && imageSha256.contains(d.imageSha256)) ||
            (!d.config.isEmpty() && lastPart(d.config).compare(name, fileNameCase()) == 0))
            return true;
    }
    // When no device names an image or a configuration there is nothing to contradict the name, so
    // the report is accepted.
    if (!sendsConfiguration)
        return true;
    *why = QStringLiteral("the fleet's report is of another configuration: no device was sent %1").arg(name);
    return false;
}
