/*
 * Judges an import by running the configuration check twice, on the tables as they are and as the
 * import would leave them, and returns what the import brings in. The overload that takes an
 * editor's table first puts that table's rows into its copy of the files, then passes on to the
 * main one with a null import for the other table.
 */
#include "project/pdo_import_check.h"

#include "project/pdo_cells.h"

#include <QSet>

namespace {

// The rows after the import; a row it did not touch stays as read, attributes missing and all.
template <typename Row>
QList<Row> rowsAfter(const QList<Row> &before, const PdoImport &import, Row (*ofCells)(const QStringList &)) {
    // Touched rows count from 1 and i from 0, so touched row 3 is i = 2. Rows past the end of the
    // old table are built from the import's cells whether listed or not.
    QList<Row> out;
    for (int i = 0; i < import.rows.size(); ++i)
        out << (i < before.size() && !import.touched.contains(i + 1) ? before[i] : ofCells(import.rows[i]));
    return out;
}

} // namespace

QList<ConfigurationProblem> importProblems(const ConfigurationFiles &files, const PdoImport *intoReceive,
                                           const PdoImport *intoTransmit,
                                           const ConfigurationCheckTexts &texts) {
    ConfigurationFiles after = files;
    if (intoReceive)
        after.rpdo.rows = rowsAfter(files.rpdo.rows, *intoReceive, &rpdoRowOfCells);
    if (intoTransmit)
        after.tpdo.rows = rowsAfter(files.tpdo.rows, *intoTransmit, &tpdoRowOfCells);

    // Earlier problems are known again by their full line of text.
    QSet<QString> before;
    for (const QString &line : checkConfiguration(files, texts).lines())
        before.insert(line);
    // A problem on a touched row is reported even when the same line was there before the import.
    auto touched = [&](const ConfigurationProblem &p) {
        const PdoImport *import = p.file == files.rpdoName   ? intoReceive
                                  : p.file == files.tpdoName ? intoTransmit
                                                             : nullptr;
        return import && p.row > 0 && import->touched.contains(p.row);
    };
    QList<ConfigurationProblem> made;
    for (const ConfigurationProblem &p : checkConfiguration(after, texts).problems)
        if (touched(p) || !before.contains(p.line()))
            made << p;
    return made;
}

QList<ConfigurationProblem> importProblems(ConfigurationFiles files, PdoTable kind,
                                           const QList<QStringList> &table, const PdoImport &import,
                                           const ConfigurationCheckTexts &texts) {
    if (kind == PdoTable::Receive) {
        // The state is set to Loaded along with the rows, so the check sees the editor's table
        // whatever state the file was in.
        files.rpdo = RpdoFile{ProjectXml::State::Loaded, {}, {}};
        for (const QStringList &cells : table)
            files.rpdo.rows << rpdoRowOfCells(cells);
        return importProblems(files, &import, nullptr, texts);
    }
    files.tpdo = TpdoFile{ProjectXml::State::Loaded, {}, {}};
    for (const QStringList &cells : table)
        files.tpdo.rows << tpdoRowOfCells(cells);
    return importProblems(files, nullptr, &import, texts);
}
