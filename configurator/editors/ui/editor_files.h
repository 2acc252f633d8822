#pragma once

#include "common/device_profile.h"
#include "project/pdo_files.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the editor windows need of the project files, over the project-file library.

// ParGen.xml as its 22 element texts in file order, each element missing taking the editor's
// default (all of them when the file does not exist).
struct ParGenLoad {
    bool exists = false;
    QString error; // the parser's error when the file exists but could not be read
    QStringList elements;
};
ParGenLoad loadParGenElements(const QString &path);
QStringList parGenDefaults();
// Empty on success, else why the file could not be written.
QString saveParGenElements(const QString &path, const QStringList &elements);

// The device generation the PDO editors work with: the fallback one when the file or
// "Device_Type" is missing or the file cannot be read (then `error` holds why).
const DeviceProfiles::Profile &loadDeviceProfile(const QString &parGenPath, QString *error);

// A PDO file as one list of attribute texts per row element, in the attribute order of the
// file ("COB-ID", "Dimension", …), a missing attribute giving empty text.
struct PdoLoad {
    bool exists = false;
    QString error;
    QList<QStringList> rows;
};
PdoLoad loadPdoRows(const QString &path, PdoTable kind);
// Writes the rows down to the first blank Cob-ID. Empty on success, else why not.
QString savePdoRows(const QString &path, PdoTable kind, const QList<QStringList> &rows);
