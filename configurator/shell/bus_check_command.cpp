/*
 * Judges the PDO tables of a configuration folder together with the nodes of the given data sheets
 * and prints the findings. The work runs in stages, operands, sheets, tables, and a failure in the
 * first two returns before anything goes to out.
 */
#include "shell/bus_check_command.h"

#include "project/bus_check.h"
#include "project/configuration_files.h"
#include "project/line_text.h"
#include "shell/command_operands.h"

#include <QDir>

int checkBusCommand(const QStringList &params, QTextStream &out, QTextStream &err) {
    int code = exitUsage;
    // The empty list of known options makes any operand with a leading dash an error unless it
    // follows "--".
    const auto operands = splitOperands(QStringLiteral("--check-bus"), params, {}, err, &code);
    if (!operands)
        return code;
    if (operands->positional.size() < 2)
        return usageError(err, QStringLiteral("--check-bus needs a folder and at least one data sheet"));
    const QString dir = operands->positional.first();
    if (!usableFolder(dir, err, &code))
        return code;
    QList<BusSheetName> names;
    // The names are parsed before a sheet is opened, so a bad @NODE is told first.
    for (const QString &text : operands->positional.mid(1)) {
        QString error;
        const auto name = parseBusSheetName(text, &error);
        if (!name)
            return usageError(err, error);
        names << *name;
    }
    QString error;
    const auto nodes = readBusNodes(names, &error);
    if (!nodes) {
        // Gives the exit code of a usage error but leaves out the hint at --help.
        err << "SW48260: " << messageOnLine(error) << '\n';
        err.flush();
        return exitUsage;
    }
    // The tables as they are: the images' folder is left alone.
    const QDir d(dir);
    const ConfigurationFiles fileNames;
    const ConfigurationFiles files = ConfigurationFiles::read(
        d.filePath(fileNames.parGenName), d.filePath(fileNames.rpdoName), d.filePath(fileNames.tpdoName));
    const ConfigurationReport report{checkBus(files, *nodes)};
    for (const QString &line : report.lines())
        out << line << '\n';
    out.flush();
    // As --check: any line, warnings only too, is a finding.
    return report.isEmpty() ? exitOk : exitFailed;
}
