#pragma once

#include "project/pdo_files.h"

#include <QList>
#include <QStringList>

// A PDO row as the texts of its table's cells from column 1 on, the way the editors, the import
// and the command line pass rows around: the receive table's Cob-ID, Dimension, TimeOut,
// Mnemonic; the transmit table's Cob-ID, Dimension, On Timer, Timer, Mnemonic.
QStringList pdoCells(const PdoRow &row, PdoTable table);
// A cell missing from the list is empty text.
RpdoRow rpdoRowOfCells(const QStringList &cells);
TpdoRow tpdoRowOfCells(const QStringList &cells);

class GridCells;

// The rows a grid's OK would keep, those above the first blank Cob-ID, as their cells.
QList<QStringList> pdoCellRowsInUse(const GridCells &grid);

// The rows below the first blank Cob-ID that hold any text (from 1): OK would not keep them.
QList<int> pdoRowsOkWouldDrop(const GridCells &grid);

// Every row of a file as its cells.
QList<QStringList> pdoCellRows(const QList<PdoRow> &rows, PdoTable table);
