/*
 * Turns a PortOpenFailure into one message a user can act on. The kind picks the text; a refused
 * permission is split further by the owning group and by whether the user joined it after logging
 * in.
 */
#include "updater/link/port_open_error.h"

namespace ser48260 {

QString portOpenReason(const PortOpenFailure &f) {
    using Kind = PortOpenFailure::Kind;
    switch (f.kind) {
    case Kind::PermissionDenied:
        // Joining root's group is no advice to give; an administrator decides there.
        if (f.group.isEmpty() || f.group == QLatin1String("root"))
            return QStringLiteral("permission denied. This user may not read and write the port; ask the "
                                  "administrator for access to it.");
        // The check above has run, so both texts below name a real group other than root.
        if (f.memberSinceLogin)
            return QStringLiteral("permission denied. The port belongs to the group \"%1\"; this user was "
                                  "added to it after logging in. Log out and log in again.")
                .arg(f.group);
        // One arg call fills both %1 markers, since QString replaces each occurrence of the
        // lowest-numbered one.
        return QStringLiteral("permission denied. The port belongs to the group \"%1\" and this user is not "
                              "in it. Add the user with: sudo usermod -aG %1 $USER, then log out and log in "
                              "again.")
            .arg(f.group);
    case Kind::Busy:
        return QStringLiteral("the port is busy: another program holds it open. Close that program (a "
                              "terminal program, another updater) and try again.");
    case Kind::NotFound:
        return QStringLiteral("no such device. Check the cable and the port's name.");
    case Kind::Other:
        break;
    }
    // Only Kind::Other gets here, with no advice of its own.
    return f.systemText;
}

} // namespace ser48260
