#pragma once

#include <QList>
#include <QStringList>
#include <optional>

// The checks of the communication settings, given as the 22 element texts in file order, in the
// order the editor runs them. Checks 0 to 15 are the editor's ranges: node ID, network start
// delay (only when network start is "1"), SDO time-out, the four address octets, the four mask
// octets, the four gateway octets (only when the gateway flag is "1"), port. The checks from
// ParGenImageFitFirst on ask whether a value fits the field of the image the device receives
// (bank.bin for the older device, bank2.bin for the one with the Dip-Switch); an element whose
// range check failed already is not checked again.
inline constexpr int ParGenImageFitFirst = 16;
enum ParGenImageFit {
    FitDelay = ParGenImageFitFirst, // the delay while network start is off
    FitSdoTimeOut,
    FitBitRate,
    FitProtocol,
    FitStart,
    FitNetStart,
    ParGenCheckCount
};

// Returns the number of the first failing check.
std::optional<int> firstParGenFault(const QStringList &elements);

// Every failing check, by number, in check order.
QList<int> parGenFaults(const QStringList &elements);

// The element (ParGen::Index) that check number `check` looks at.
int parGenCheckElement(int check);
