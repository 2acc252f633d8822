#pragma once

#include "lang/string_tables.h"
#include "report/fleet_facts.h"
#include "report/update_log_facts.h"

#include <QDateTime>
#include <QString>

#include <optional>

enum class ReportFormat { Pdf, Html };

// The format a report's file name asks for: ".pdf", ".html" or ".htm" in any case.
std::optional<ReportFormat> reportFormatOf(const QString &path);

// What one report is made of; log and fleet may be null.
struct ReportRequest {
    QString folder;
    QString file;
    QString program; // "SW48260 2.102"
    QDateTime madeAt;
    const UpdateLogFacts *log = nullptr;
    const FleetFacts *fleet = nullptr;
};

// Checks and builds the configuration in memory and writes its report whole to request.file;
// nothing else is written. Refuses a log or a fleet's report of another configuration (in
// refused, when given, nothing is written) and says why; a failed write says why in error.
enum class ReportResult { Written, Refused, NotWritten };
ReportResult writeCommissioningReport(const ReportRequest &request, const StringTables &texts, QString *why);
