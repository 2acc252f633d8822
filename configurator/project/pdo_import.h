#pragma once

#include "project/data_sheet.h"
#include "project/pdo_files.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One PDO of the node as its data sheet describes it.
struct NodePdo {
    // Implied: not described, but counted by NrOfTXPDO/NrOfRXPDO under CompactPDO; such a PDO
    // starts switched off.
    enum Outcome { Import, SwitchedOff, MapsNothing, Implied };
    QString name; // "TPDO1"
    Outcome outcome = Import;
    quint32 cobId = 0; // bits 0-10
    int dimension = 0; // bytes
    QString mnemonic;
    QString note; // said on its row's line
};

struct NodePdoList {
    QList<NodePdo> pdos;       // in PDO order
    QStringList errors;        // each "FILE:LINE: what"
    QStringList pdoErrors;     // those of errors that keep one PDO out, not the whole sheet
    QStringList warnings;      // each "FILE:LINE: what"; they stop nothing
    bool nodeIdNeeded = false; // a value used $NODEID and no node ID was known: the first error says so
};

// The node ID written in the data sheet's commissioning section, if any; an unusable one is an
// error. The section is spelled [DeviceComissioning] as CiA 306 has it; the English spelling some
// tools write is read too, with a warning that names it.
std::optional<int> commissionedNodeId(const DataSheet &sheet, QString *error, QString *warning = nullptr);

// The node's PDOs that fill one table of the converter: what the node sends fills the receive
// table, what it receives the transmit table. nodeId: the one given by the user, else the
// sheet's own.
NodePdoList readNodePdos(const DataSheet &sheet, PdoTable into, std::optional<int> nodeId);

// A PDO table as its cells, row by row from row 1, columns 1 onwards (the receive table: Cob-ID,
// Dimension, TimeOut, Mnemonic; the transmit table: Cob-ID, Dimension, On Timer, Timer, Mnemonic).

struct PdoImport {
    QList<QStringList> rows; // the table after the import
    QList<int> touched;      // the rows (from 1) it added or updated
    QStringList summary;     // one line per imported, updated or skipped PDO
    QStringList errors;      // when not empty, rows is the table unchanged
};

// Updates the rows whose Cob-ID is an imported PDO's and appends the others in PDO order. All or
// nothing: a PDO that cannot be imported, or a table longer than `limit`, changes no row; partial
// leaves out each PDO that cannot be imported instead, naming it in the summary. The rows are not
// judged here: what they break, importProblems (pdo_import_check.h) says.
PdoImport importNodePdos(const QList<QStringList> &table, PdoTable kind, const NodePdoList &pdos, int limit,
                         const QString &tableName, bool partial = false);
