/*
 * Makes one report from a request: it settles the format, gathers the facts, checks that a given
 * log or fleet belongs to the configuration, and only then builds the bytes and writes them.
 * Everything that can refuse comes before the write, so a refusal leaves an existing file alone.
 */
#include "report/report_file.h"

#include "common/whole_file.h"
#include "report/commissioning_facts.h"
#include "report/report_content.h"
#include "report/report_formats.h"

#include <QFileInfo>

std::optional<ReportFormat> reportFormatOf(const QString &path) {
    // Only the part after the last dot counts, so "plant.v2.PDF" is a PDF.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return ReportFormat::Pdf;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return ReportFormat::Html;
    return std::nullopt;
}

// why must point to a string, as a refusal writes to it unchecked.
ReportResult writeCommissioningReport(const ReportRequest &request, const StringTables &texts, QString *why) {
    const auto format = reportFormatOf(request.file);
    if (!format) {
        *why = QStringLiteral("%1: a report is a .pdf or an .html file").arg(request.file);
        return ReportResult::Refused;
    }
    const CommissioningFacts facts = commissioningFacts(request.folder, texts, request.program, request.madeAt);
    if (request.log) {
        QString imageName;
        // Without a built image of the log's file name, an empty name and -1 go to the check,
        // which decides.
        qint64 imageSize = -1;
        const QString logImage = QFileInfo(request.log->projectImage).fileName();
        for (const BuiltImage &image : facts.images)
            if (image.name.compare(logImage, Qt::CaseInsensitive) == 0) {
                imageName = image.name;
                imageSize = image.size;
            }
        if (!logFitsConfiguration(*request.log, facts.name, imageName, imageSize, why))
            return ReportResult::Refused;
    }
    if (request.fleet) {
        QStringList digests;
        for (const BuiltImage &image : facts.images)
            digests << image.sha256;
        if (!fleetFitsConfiguration(*request.fleet, facts.name, digests, why))
            return ReportResult::Refused;
    }
    const ReportContent content = reportContent(facts, request.log, request.fleet, texts);
    const QByteArray bytes = *format == ReportFormat::Pdf ? reportPdf(content) : reportHtml(content);
    return writeWholeFile(request.file, bytes, why) ? ReportResult::Written : ReportResult::NotWritten;
}
