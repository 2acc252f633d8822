#pragma once

#include "project/pdo_row.h"
#include "project/project_xml.h"

#include <QList>
#include <QString>

struct RpdoFile {
    ProjectXml::State state = ProjectXml::State::Missing;
    QString error;       // when Failed
    QList<RpdoRow> rows; // every child element of the root, in file order
};

struct TpdoFile {
    ProjectXml::State state = ProjectXml::State::Missing;
    QString error;
    QList<TpdoRow> rows;
};

namespace PdoFiles {
const QString &rpdoRootName(); // "rpdodef"
const QString &tpdoRootName(); // "Trasmit_PDO", spelled so by the device's tools
// A Cob-ID cell that ends the table: empty, or only blanks and control characters.
bool isBlankCobId(QStringView text);
// A transmit row's "On Timer" text that switches its timer on: "Y" in any case.
bool isOnTimer(QStringView text);
} // namespace PdoFiles

RpdoFile readRpdoFile(const QString &path);
TpdoFile readTpdoFile(const QString &path);
RpdoFile parseRpdoFile(const QByteArray &bytes);
TpdoFile parseTpdoFile(const QByteArray &bytes);

// Write the rows down to the one before the first row with a blank Cob-ID.
QByteArray composeRpdoFile(const QList<RpdoRow> &rows, QString *error = nullptr);
QByteArray composeTpdoFile(const QList<TpdoRow> &rows, QString *error = nullptr);
bool writeRpdoFile(const QString &path, const QList<RpdoRow> &rows, QString *error = nullptr);
bool writeTpdoFile(const QString &path, const QList<TpdoRow> &rows, QString *error = nullptr);
