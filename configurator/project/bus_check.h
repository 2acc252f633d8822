#pragma once

#include "project/configuration_check.h"
#include "project/configuration_files.h"
#include "project/data_sheet.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// One other node on the converter's bus: its data sheet and the node ID given for it. One sheet
// may stand for several nodes of one kind, each with its own node ID.
struct BusNode {
    std::shared_ptr<const DataSheet> sheet;
    std::optional<int> nodeId; // given by the user; else the sheet's own (a DCF's, an XDC's)
};

// How the user names a node: "SHEET" or "SHEET@NODE", NODE in decimal or 0x hex, 1 to 127.
struct BusSheetName {
    QString path;
    std::optional<int> nodeId;
};

// Empty, with the reason in error, when NODE is not a number or not a node ID. A path that names
// an existing file is taken whole, '@' and all.
std::optional<BusSheetName> parseBusSheetName(const QString &text, QString *error);

// The nodes named, each sheet read once however often it is named. Empty when a sheet is
// missing or is not a data sheet, with the reason in error ("PATH: why").
std::optional<QList<BusNode>> readBusNodes(const QList<BusSheetName> &names, QString *error);

// What is wrong with the converter's PDOs (the tables in `files`) on a bus with `nodes`: in the
// form of the configuration check, a converter's row by its table and row, a node by its sheet's
// file name and "node N". The converter's rows first, in table order, then each node's findings
// in the order given. Empty: the bus is consistent.
QList<ConfigurationProblem> checkBus(const ConfigurationFiles &files, const QList<BusNode> &nodes);
