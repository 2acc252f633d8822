#include "updater/link/port_node.h"

namespace ser48260 {

// Windows refuses a COM port only when another program has it open.
void inspectPortNode(const QString &, PortOpenFailure &failure) {
    if (failure.kind == PortOpenFailure::Kind::PermissionDenied)
        failure.kind = PortOpenFailure::Kind::Busy;
}

// A COM port is no file: what the name stands for is known only once it is opened.
QString portNodeProblem(const QString &) {
    return {};
}

} // namespace ser48260
