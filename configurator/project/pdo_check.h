#pragma once

#include "project/pdo_files.h"

#include <QList>
#include <QString>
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

// One row as the rules see it, whether it comes from a file or from an editor's cells. The
// timing text is checked only where the editor offers it: the device with the timing columns,
// and in the transmit table only while the row's "On Timer" is "Y" in any case.
struct PdoRowTexts {
    QString cobId;
    QString dimension;
    QString timing;
    bool timingChecked = false;
};

// Whether a row's timing text is judged: only on the device with the timing columns, and in the
// transmit table only while the row's "On Timer" text switches its timer on.
bool pdoTimingChecked(PdoTable table, bool timingShown, const QString &onTimer);

// Every rule the row breaks, in check order (Cob-ID, Dimension, timing).
QList<PdoRowFault::Field> pdoRowFaults(const PdoRowTexts &row);

// An editor's row message without the marks it starts with ("!! Cob-ID must be ..."), for a
// place that names the row already.
QString pdoRowMessage(const QString &editorText);

// How many data rows, from row 1 down, come before the first blank Cob-ID.
int pdoRowsInUse(const GridCells &grid);

// Receive table: Cob-ID, Dimension, and TimeOut while its column is shown.
std::optional<PdoRowFault> checkReceiveRows(const GridCells &grid, bool timeOutShown);

// Transmit table: Cob-ID, Dimension, and Timer while the timing columns are shown and the
// row's "On Timer" text is "Y" in any case.
std::optional<PdoRowFault> checkTransmitRows(const GridCells &grid, bool timingShown);
