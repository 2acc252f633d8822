/*
 * Judges how one device of a fleet ended and puts it into one line of text. Only a device that was
 * really run has its three states shown.
 */
#include "updater/fleet/device_outcome.h"

#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/status_texts.h"

namespace tcp48260 {

bool DeviceOutcome::endedWell() const {
    if (isEarlier())
        return true; // only what ended well is carried over
    return exitCode == ser48260::exit_code::Ok;
}

// The order of the checks matters: an earlier result, a refusal and a device not started each
// return before the states are read.
QString outcomeLine(const DeviceOutcome &outcome) {
    const QString name = outcome.device.name();
    // section() drops all before the first double space of the earlier text, so "A  B  C" leaves
    // "B  C" and the name is not repeated.
    if (outcome.isEarlier())
        return QStringLiteral("%1  ended well before: %2").arg(name, outcome.earlier.value(QStringLiteral("text"))
                                                                       .toString()
                                                                       .section(QStringLiteral("  "), 1, -1));
    if (outcome.refused())
        return QStringLiteral("%1  CONFIG : Error  %2").arg(name, outcome.image.errors.join(QStringLiteral("; ")));
    if (outcome.notStarted())
        return QStringLiteral("%1  not started").arg(name);
    return QStringLiteral("%1  INIT : %2  FIRMWARE : %3  PROJECT : %4")
        .arg(name, ser48260::initStatusText(outcome.init).text, ser48260::firmStatusText(outcome.firmware).text,
             ser48260::projStatusText(outcome.project).text);
}

} // namespace tcp48260
