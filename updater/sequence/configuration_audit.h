#pragma once

#include "configurator/compare/configuration_diff.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace ser48260 {

class UpdateAccount;

// What a device's configuration memory holds against the image it should hold, in the words of
// --diff, read from the image to the device.
struct AuditVerdict {
    ConfigurationDiff diff;
    // The memory holds no configuration image: why, naming it; empty when it does.
    QString noConfiguration;
    QString imageFault;      // the image went or changed since it was looked at: why

    bool compared() const { return noConfiguration.isEmpty() && imageFault.isEmpty(); }
    bool same() const { return compared() && diff.same(); }
    // The run's exit code once the device was read: 0 same, exit_code::differs, or
    // exit_code::nothingAsked when the image could not be compared with.
    int exitCode() const;
    // Each difference as --diff words it; the reason when nothing could be compared.
    QStringList differenceLines() const;
    // "same", "2 differences", "no configuration image".
    QString summary() const;
    // The verdict's entries of a result document: the comparison's (each difference, note and
    // what was not compared, then the summary), or the one that says why nothing was compared.
    QJsonArray entries() const;
    // Each difference and the summary into the run's log, as "Audit: ..." lines.
    void writeTo(UpdateAccount &account) const;
};

// Why the image at `path` cannot be what a device is compared with, or empty.
QString expectedImageFault(const QString &path);

// The configuration memory read from a device (its whole range, erased bytes after the image)
// compared with the image at `expected`, which expectedImageFault has let through.
AuditVerdict auditConfiguration(const QString &expected, const QByteArray &held);

} // namespace ser48260
