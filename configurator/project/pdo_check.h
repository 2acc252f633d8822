#pragma once

#include "project/pdo_files.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class GridCells;

// Columns of the two PDO tables, by place in the full list of columns.
namespace rpdo_col {
enum { Number = 0, CobId = 1, Dimension = 2, TimeOut = 3, Mnemonic = 4, Count = 5 };
}
namespace tpdo_col {
enum { Number = 0, CobId = 1, Dimension = 2, OnTimer = 3, Timer = 4, Mnemonic = 5, Count = 6 };
}

// The first row that failed validation and which of its checks failed.
struct PdoRowFault {
    enum Field { CobId, Dimension, Timing };
    int row = 0;
    Field field = CobId;
};

// One row as the rules see it, whether it comes from a file or from an editor's cells: the texts
// as typed and their values, read once (pdoRowOfCells), empty where the text is no integer text.
// The timing text is checked only where the editor offers it: the device with the timing
// columns, and in the transmit table only while the row's "On Timer" is "Y" in any case.
struct PdoRowTexts {
    QString cobId;
    QString dimension;
    QString timing;
    bool timingChecked = false;
    std::optional<qint32> cobIdValue, dimensionValue, timingValue;
};

// The words the rules speak, in the user's language: the editor's texts for the range rules
// (with the marks they start with), and for the Cob-IDs: sameCobId has %1 for the other rows,
// sentAndReceived %1 for the Cob-ID as typed, %2 for the other table's file and %3 its row.
struct PdoRuleTexts {
    QString cobId, dimension, timing;
    QString sameCobId, sentAndReceived;

    // The range rule's text as the editor shows it after "Error row N".
    const QString &editorText(PdoRowFault::Field field) const;
    // The same without the marks, for a place that names the row already.
    QString message(PdoRowFault::Field field) const;
    QString sameCobIdMessage(const QList<int> &otherRows) const;
    QString sentAndReceivedMessage(const QString &cobId, const QString &otherTable, int otherRow) const;
};

// What the rules say of one row. A Cob-ID is one PDO: it appears once in the converter's
// tables, in one table only, because the converter cannot both send and receive it.
struct PdoRowVerdict {
    QList<PdoRowFault::Field> faults; // the range rules it breaks, in check order
    QList<int> sameCobIdRows;         // the other rows of its table with its Cob-ID, from 1
    QList<int> otherTableRows;        // the rows of the other table with its Cob-ID, from 1
};

// Every row of a table judged, against the rows of the other table. Cob-IDs are compared by
// value, so "0x181" and "385" are the same; a text that is no integer text is nobody's twin.
QList<PdoRowVerdict> judgePdoRows(const QList<PdoRowTexts> &rows, const QList<PdoRowTexts> &otherTable);

// Whether a row's timing text is judged: only on the device with the timing columns, and in the
// transmit table only while the row's "On Timer" text switches its timer on.
bool pdoTimingChecked(PdoTable table, bool timingShown, const QString &onTimer);

// A row as the rules see it, from its cells from column 1 on (pdo_cells.h).
PdoRowTexts pdoRowOfCells(PdoTable table, const QStringList &cells, bool timingShown);
// The rows a grid's OK would keep, those above the first blank Cob-ID, as the rules see them.
QList<PdoRowTexts> pdoRowsInUse(const GridCells &grid, PdoTable table, bool timingShown);

// Every rule the row breaks, in check order (Cob-ID, Dimension, timing).
QList<PdoRowFault::Field> pdoRowFaults(const PdoRowTexts &row);

// How many data rows, from row 1 down, come before the first blank Cob-ID.
int pdoRowsInUse(const GridCells &grid);

// Receive table: Cob-ID, Dimension, and TimeOut while its column is shown.
std::optional<PdoRowFault> checkReceiveRows(const GridCells &grid, bool timeOutShown);

// Transmit table: Cob-ID, Dimension, and Timer while the timing columns are shown and the
// row's "On Timer" text is "Y" in any case.
std::optional<PdoRowFault> checkTransmitRows(const GridCells &grid, bool timingShown);
