#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One device of a fleet's report.
struct FleetDeviceFacts {
    QString device;  // "192.168.0.5:2007"
    QString line;    // its line in the list, as written
    QString config;  // the configuration folder it was given, or empty
    QString result;  // "ok", "failed", "not started", "refused"
    QString init, firmware, project; // the phases' verdicts, empty when it did not run
    std::optional<int> exitCode;
    QString imagePath, imageSha256;
    qint64 imageSize = -1;
    QStringList errors, warnings;
    bool earlier = false; // carried over from a report the run resumed
};

// What a fleet's JSON report tells.
struct FleetFacts {
    QString program; // "TCP_48260_Update 2.102"
    QString start, end;
    QString firmwareSha256;
    QList<FleetDeviceFacts> devices;

    int endedWell() const;
    int failed() const; // failed or refused for its configuration's errors
    int notStarted() const;
};

// The facts of a fleet's report, or nothing with why when it is none of ours.
std::optional<FleetFacts> readFleetReport(const QByteArray &bytes, QString *why);

// Whether a device of the fleet was sent one of these images (SHA-256) or the configuration named
// name; a fleet that sends no configuration fits every one. False with why.
bool fleetFitsConfiguration(const FleetFacts &fleet, const QString &name, const QStringList &imageSha256,
                            QString *why);
