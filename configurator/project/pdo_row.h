#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

// The converter's two tables: the PDOs it receives on CANopen and those it sends.
enum class PdoTable { Receive, Transmit };

// One row of either PDO table, from the file to both images and back from them. Texts exactly
// as stored; a missing attribute reads as empty text and clears its has* flag (the image
// builders tell the two apart). A receive row uses timeOut, a transmit row onTimer ("Y", "N" or
// empty as the editor stores it) and timer.
struct PdoRow {
    QString cobId;
    QString dimension;
    QString timeOut;
    QString onTimer;
    QString timer;
    QString mnemonic;
    bool hasCobId = true;
    bool hasDimension = true;
    bool hasTimeOut = true;
    bool hasOnTimer = true;
    bool hasTimer = true;
    bool hasMnemonic = true;

    PdoRow() = default;
    // A receive row, in the order of rpdodef.xml's attributes.
    PdoRow(QString cobId, QString dimension, QString timeOut, QString mnemonic)
        : cobId(std::move(cobId)), dimension(std::move(dimension)), timeOut(std::move(timeOut)),
          mnemonic(std::move(mnemonic)) {}
    // A transmit row, in the order of Transmit_Pdo.xml's attributes.
    PdoRow(QString cobId, QString dimension, QString onTimer, QString timer, QString mnemonic)
        : cobId(std::move(cobId)), dimension(std::move(dimension)), onTimer(std::move(onTimer)),
          timer(std::move(timer)), mnemonic(std::move(mnemonic)) {}
};
using RpdoRow = PdoRow;
using TpdoRow = PdoRow;

// A row's value as the images see it: whether the file gives it, and its number when that text
// is integer text.
struct PdoNumber {
    bool present = false;
    std::optional<qint32> value;
};

// The numbers of a row, indexed by PdoValue (Cob-ID, Dimension, Time). The time of a transmit
// row whose "On Timer" is off is 0; each image applies its own fallbacks to the rest.
using PdoRowNumbers = std::array<PdoNumber, 3>;

// The one reading of a row's texts for the images.
PdoRowNumbers pdoRowNumbers(const PdoRow &row, PdoTable table);
