#pragma once

#include "updater/cmdline/update_request.h"

#include <QJsonObject>
#include <QStringList>

namespace ser48260 {

// Who prints a single run's JSON document (--json).
struct ResultProgram {
    QString name;
    QString version;
};

// What a single run ended with, as its lines say it.
struct SingleRunEnd {
    int init = 0, firmware = 0, project = 0; // the sequence's status codes
    int exitCode = 0;
    double seconds = 0;
    QStringList problems; // the reasons beyond the statuses, as they came
    QString stopped;      // the stop line, or empty
};

struct AuditVerdict;
struct FirmwareVerdict;

// The single run's result document: the device, the images with their SHA-256, and one entry
// a line the run prints without --json. An audit's ("command": "audit") adds its verdicts'
// entries when the device was read: the firmware's first, with --firmware.
QJsonObject singleRunDocument(const ResultProgram &program, const UpdateRequest &request, const SingleRunEnd &end,
                              const AuditVerdict *audit = nullptr, const FirmwareVerdict *firmware = nullptr);

} // namespace ser48260
