/*
 * Maps a failure code to a fixed English phrase through one switch that keeps no state.
 */
#include "updater/link/link_observer.h"

namespace ser48260 {

QString linkFailureText(LinkFailure failure) {
    switch (failure) {
    case LinkFailure::TimeOut:
        return QStringLiteral("time-out");
    case LinkFailure::ShortReply:
        return QStringLiteral("short reply");
    case LinkFailure::BadChecksum:
        return QStringLiteral("bad checksum");
    case LinkFailure::GarbledReply:
        return QStringLiteral("garbled reply");
    case LinkFailure::Refusal:
        return QStringLiteral("refusal");
    case LinkFailure::LateReplyDiscarded:
        return QStringLiteral("late reply discarded");
    case LinkFailure::LineNeverQuiet:
        return QStringLiteral("line never quiet");
    case LinkFailure::LineLost:
        return QStringLiteral("line lost");
    }
    // The switch has no default, so a compiler that checks enum switches can warn about an
    // enumerator left out; only a value outside the enum gets here.
    return QStringLiteral("unknown failure");
}

} // namespace ser48260
