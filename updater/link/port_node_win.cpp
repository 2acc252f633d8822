#include "updater/link/port_node.h"

namespace ser48260 {

// Windows refuses a COM port only when another program has it open.
void inspectPortNode(const QString &, PortOpenFailure &failure) {
    if (failure.kind == PortOpenFailure::Kind::PermissionDenied)
        failure.kind = PortOpenFailure::Kind::Busy;
}

} // namespace ser48260
