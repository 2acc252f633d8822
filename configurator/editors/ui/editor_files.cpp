/*
 * Translates between the project files and the plain text lists the editor windows show. A load
 * reports through `exists` and `error` and still gives contents to work with after a failed read:
 * the defaults for ParGen.xml, no rows for a PDO file. A save returns the reason it failed, or
 * empty text.
 */
#include "editors/ui/editor_files.h"

#include "project/int_text.h"
#include "project/pargen_file.h"
#include "project/pdo_cells.h"
#include "project/pdo_files.h"

QStringList parGenDefaults() {
    const auto &d = ParGen::editorDefaults();
    return QStringList(d.begin(), d.end());
}

ParGenLoad loadParGenElements(const QString &path) {
    const ParGenFile file = readParGen(path);
    ParGenLoad load;
    load.exists = file.state != ProjectXml::State::Missing;
    if (file.state == ProjectXml::State::Failed) {
        load.error = file.error;
        load.elements = parGenDefaults();
        return load;
    }
    // Reached for a missing file as well, where each value comes from its default.
    for (int i = 0; i < ParGen::Count; ++i)
        load.elements << file.values.valueOrDefault(ParGen::Index(i));
    return load;
}

QString saveParGenElements(const QString &path, const QStringList &elements) {
    ParGenValues values = ParGenValues::defaults();
    for (int i = 0; i < ParGen::Count; ++i)
        values.set(ParGen::Index(i), elements.value(i));
    QString error;
    return writeParGen(path, values, &error) ? QString() : error;
}

const DeviceProfiles::Profile &loadDeviceProfile(const QString &parGenPath, QString *error) {
    const ParGenFile file = readParGen(parGenPath);
    // `error` is written on failure only, so a caller that tests it must hand in an empty text.
    if (file.state == ProjectXml::State::Failed && error)
        *error = file.error;
    return file.profile();
}

PdoLoad loadPdoRows(const QString &path, PdoTable kind) {
    PdoLoad load;
    if (kind == PdoTable::Receive) {
        const RpdoFile file = readRpdoFile(path);
        load.exists = file.state != ProjectXml::State::Missing;
        load.error = file.error;
        load.rows = pdoCellRows(file.rows, kind);
    } else {
        const TpdoFile file = readTpdoFile(path);
        load.exists = file.state != ProjectXml::State::Missing;
        load.error = file.error;
        load.rows = pdoCellRows(file.rows, kind);
    }
    // Rows read before the fault are dropped, so a partial table is not shown as the whole.
    if (load.exists && !load.error.isEmpty())
        load.rows.clear();
    return load;
}

QString savePdoRows(const QString &path, PdoTable kind, const QList<QStringList> &rows) {
    QString error;
    bool ok = false;
    if (kind == PdoTable::Receive) {
        QList<RpdoRow> out;
        for (const QStringList &r : rows)
            out << rpdoRowOfCells(r);
        ok = writeRpdoFile(path, out, &error);
    } else {
        QList<TpdoRow> out;
        for (const QStringList &r : rows)
            out << tpdoRowOfCells(r);
        ok = writeTpdoFile(path, out, &error);
    }
    return ok ? QString() : error;
}
