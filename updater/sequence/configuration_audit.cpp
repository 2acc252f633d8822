/*
 * Judges the configuration memory read from a device against the image it should hold, and words
 * the verdict for the log, the exit code and the result document. auditConfiguration ends in one
 * of three ways: an image that cannot be read, a memory without a configuration, or a filled diff.
 * The image fault is tested first, and same() needs both reasons empty, so a diff left unfilled
 * does not pass for a match.
 */
#include "updater/sequence/configuration_audit.h"

#include "common/result_document.h"
#include "configurator/compare/compared_side.h"
#include "configurator/compare/diff_document.h"
#include "configurator/lang/default_lang.h"
#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/update_account.h"

#include <QDir>

namespace ser48260 {

namespace {

// How the device side is named where a comparison names its sides.
const QString deviceSide = QStringLiteral("the device's configuration memory");

// Both values go in through one arg() call, so a path that itself contains %2 is not taken for a
// place marker.
QString cannotCompare(const QString &path, const QString &why) {
    return QStringLiteral("Configuration image %1 cannot be compared with: %2").arg(QDir::toNativeSeparators(path), why);
}

} // namespace

QStringList AuditVerdict::differenceLines() const {
    if (!imageFault.isEmpty())
        return {imageFault};
    if (!noConfiguration.isEmpty())
        return {noConfiguration};
    QStringList lines;
    for (const Difference &d : diff.entries)
        if (d.differs())
            lines << differenceLine(d);
    return lines;
}

// A memory without a configuration image ends as differs (6), because same() needs a comparison;
// only an image fault gives nothingAsked (4).
int AuditVerdict::exitCode() const {
    if (!imageFault.isEmpty())
        return exit_code::nothingAsked;
    return same() ? exit_code::Ok : exit_code::differs;
}

QString AuditVerdict::summary() const {
    if (!imageFault.isEmpty())
        return QStringLiteral("not compared");
    return noConfiguration.isEmpty() ? differenceSummary(diff.differenceCount())
                                     : QStringLiteral("no configuration image");
}

QJsonArray AuditVerdict::entries() const {
    // Serves only to shape the entries, which are all that is taken from it below, so program and
    // version stay empty.
    ResultDocument doc(QString(), QString(), QStringLiteral("audit"));
    if (compared()) {
        addDifferences(doc, diff);
    } else {
        // constFirst() needs a line to be there: compared() is false only when one of the two
        // reasons is set, and differenceLines() then returns just that reason.
        doc.add(QStringLiteral("unreadable"), differenceLines().constFirst(),
                {{QStringLiteral("side"), imageFault.isEmpty() ? QStringLiteral("device") : QStringLiteral("image")},
                 {QStringLiteral("why"), imageFault.isEmpty() ? noConfiguration : imageFault}});
        doc.add(QStringLiteral("summary"), summary(), {{QStringLiteral("differences"), QJsonValue::Null}});
    }
    return doc.toJson().value(QStringLiteral("entries")).toArray();
}

void AuditVerdict::writeTo(UpdateAccount &account) const {
    for (const QString &line : differenceLines())
        account.write(QStringLiteral("Audit: ") + line);
    account.write(QStringLiteral("Audit: ") + summary());
    account.flush();
}

QString expectedImageFault(const QString &path) {
    QString why;
    const std::optional<ComparedSide> side = readComparedSide(path, &why);
    return side ? QString() : cannotCompare(path, why);
}

AuditVerdict auditConfiguration(const QString &expected, const QByteArray &held) {
    AuditVerdict verdict;
    QString why;
    const std::optional<ComparedSide> should = readComparedSide(expected, &why);
    if (!should) {
        verdict.imageFault = cannotCompare(expected, why);
        return verdict;
    }
    const std::optional<ComparedSide> holds = comparedSideOfImage(deviceSide, held, &why);
    if (!holds) {
        verdict.noConfiguration = why;
        return verdict;
    }
    // The image goes first and the device second, which sets the direction the differences read
    // in.
    verdict.diff = compareConfigurations(*should, *holds, defaultLangTexts());
    return verdict;
}

} // namespace ser48260
