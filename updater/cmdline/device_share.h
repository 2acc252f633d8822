#pragma once

#include <QString>

namespace ser48260 {

// A number of devices written as "N" or as "N%" of a list: the sizes of --waves and the bound
// of --max-failures.
struct DeviceShare {
    int number = 0;
    bool percent = false;

    // The devices that many of a list of `total`; a share of a device counts as one.
    int of(int total) const;
    // More devices failed than the share allows.
    bool exceededBy(int failed, int total) const;
    QString text() const;
};

// "12" or "12%", decimal digits only; a percentage from 1 to 100. False for anything else.
bool readDeviceShare(const QString &text, DeviceShare *share);

} // namespace ser48260
