#pragma once

#include <QString>

namespace ser48260 {

// Why a serial port did not open, as far as the system tells.
struct PortOpenFailure {
    enum class Kind {
        PermissionDenied, // the device node does not let this user read and write it
        Busy,             // another program holds the port
        NotFound,         // no such device
        Other
    };
    Kind kind = Kind::Other;
    QString systemText; // the system's own words, used when nothing better is known
    QString group;      // the group that owns the device node; empty when unknown
    // The user is listed in that group, but this session started before: only a new login helps.
    bool memberSinceLogin = false;
};

// The reason a user can act on, to follow "The port X could not be opened: ".
QString portOpenReason(const PortOpenFailure &failure);

} // namespace ser48260
