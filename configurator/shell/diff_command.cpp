/*
 * Compares two paths from the command line. The --json flag is handled first, then operands()
 * checks the remaining parameters, and compareAndReport yields one document that supplies both the
 * output and the exit code. As plain text, the lines about an unreadable side go to err and the
 * differences to out; JSON goes to out whatever the result.
 */
#include "shell/diff_command.h"

#include "compare/diff_document.h"
#include "lang/default_lang.h"
#include "shell/command_flags.h"
#include "shell/version_check.h"

namespace {

// A and B; after "--" even names that begin with a dash.
bool operands(QStringList params, QStringList &paths, QString *wrong) {
    // Only the first "--" separates; a later one counts as a path. So "-- -a -b" gives the paths
    // -a and -b, and without "--" the same -a is refused as an unknown option. A lone "-" is a
    // path anywhere.
    const qsizetype end = params.indexOf(QStringLiteral("--"));
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString &p = params.at(i);
        if (i == end)
            continue;
        if ((end < 0 || i < end) && p.startsWith(u'-') && p != QLatin1String("-")) {
            *wrong = QStringLiteral("--diff: unknown option '%1'").arg(p);
            return false;
        }
        paths << p;
    }
    if (paths.size() != 2) {
        *wrong = QStringLiteral("--diff needs two configuration folders or images");
        return false;
    }
    return true;
}

} // namespace

int diffCommand(const QStringList &allParams, QTextStream &out, QTextStream &err) {
    QStringList params = allParams;
    const bool json = takeFlag(params, QStringLiteral("--json"));
    QStringList paths;
    QString wrong;
    if (!operands(params, paths, &wrong)) {
        err << "SW48260: " << wrong << "\nTry 'SW48260 --help'.\n";
        err.flush();
        return DiffExit::Unreadable;
    }
    QStringList table;
    int count = 0;
    Fill_Default_Lang(table, count);
    const ResultDocument doc = compareAndReport(version_check::softwareCode(), version_check::ownVersion(),
                                                paths.at(0), paths.at(1), table);
    if (json) {
        out << QString::fromUtf8(doc.json());
    } else if (doc.exitCode() == DiffExit::Unreadable) {
        for (const QString &line : doc.lines())
            err << "SW48260: " << line << '\n';
    } else {
        for (const QString &line : doc.lines())
            out << line << '\n';
    }
    out.flush();
    err.flush();
    return doc.exitCode();
}
