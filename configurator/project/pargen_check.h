#pragma once

#include <QList>
#include <QStringList>
#include <optional>

// Validates the communication settings given as the 22 element texts in file order. Returns
// the number (0 to 15) of the first failing check, in the order node ID, network start delay
// (only when network start is "1"), SDO time-out, the four address octets, the four mask
// octets, the four gateway octets (only when the gateway flag is "1"), port.
std::optional<int> firstParGenFault(const QStringList &elements);

// Every failing check, by number, in check order.
QList<int> parGenFaults(const QStringList &elements);

// The element (ParGen::Index) that check number `check` looks at.
int parGenCheckElement(int check);
