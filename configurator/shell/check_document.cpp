/*
 * Turns the report of a configuration check into the result document that --check prints as lines
 * or as JSON, with its exit code and outcome word.
 */
#include "shell/check_document.h"

#include "shell/version_check.h"

#include <QDir>
#include <QJsonObject>

ResultDocument checkDocument(const QString &folder, const ConfigurationReport &report) {
    ResultDocument doc(version_check::softwareCode(), version_check::ownVersion(), QStringLiteral("check"));
    doc.set(QStringLiteral("folder"), QDir::toNativeSeparators(folder));
    for (const ConfigurationProblem &p : report.problems) {
        QJsonObject facts{{QStringLiteral("file"), p.file}, {QStringLiteral("message"), p.message}};
        // Element and row are left out when the problem has none, so a reader of the JSON must
        // expect them to be absent.
        if (!p.element.isEmpty())
            facts.insert(QStringLiteral("element"), p.element);
        if (p.row > 0)
            facts.insert(QStringLiteral("row"), p.row);
        doc.add(p.isError() ? QStringLiteral("error") : QStringLiteral("warning"), p.line(), facts);
    }
    // Warnings alone also give exit code 1; the word tells them apart from errors.
    doc.setExit(report.isEmpty() ? 0 : 1, report.isEmpty()     ? QStringLiteral("clean")
                                          : report.hasErrors() ? QStringLiteral("errors")
                                                               : QStringLiteral("warnings"));
    return doc;
}
