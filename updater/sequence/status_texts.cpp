/*
 * Turns the numeric status codes of the sequence into the words and the colour shown for them. The
 * opening of the port has a table of its own; the firmware and project phases share one.
 */
#include "updater/sequence/status_texts.h"

namespace ser48260 {

StatusText initStatusText(int code) {
    switch (code) {
    case init_status::Waiting:
        return {QStringLiteral("Waiting..."), StatusColour::Black};
    case init_status::Ok:
        return {QStringLiteral("OK"), StatusColour::Lime};
    case init_status::NotFound:
        return {QStringLiteral("Device Not Found"), StatusColour::Red};
    default:
        return {QStringLiteral("Error"), StatusColour::Grey};
    }
}

// The two phases differ only in the text for fileMissing, so the caller passes it in as missing.
static StatusText phaseText(int code, const QString &missing) {
    using namespace phase_status;
    switch (code) {
    case notUsed:
        return {QStringLiteral("Not Used"), StatusColour::Grey};
    case Waiting:
        return {QStringLiteral("Waiting..."), StatusColour::Black};
    case Ok:
        return {QStringLiteral("OK"), StatusColour::Lime};
    case Writing:
        return {QStringLiteral("Write in Progress..."), StatusColour::Green};
    case Reading:
        return {QStringLiteral("Read in Progress..."), StatusColour::Blue};
    case Error:
        return {QStringLiteral("Error"), StatusColour::Red};
    case errorAfterRead:
        return {QStringLiteral("Error After Read"), StatusColour::Red};
    case fileMissing:
        return {missing, StatusColour::Red};
    // A code outside the table gets the same word as Error but in grey, so the colour tells the
    // two apart.
    default:
        return {QStringLiteral("Error"), StatusColour::Grey};
    }
}

StatusText firmStatusText(int code) {
    return phaseText(code, QStringLiteral("File Firmware not found"));
}

StatusText projStatusText(int code) {
    return phaseText(code, QStringLiteral("File Project not found"));
}

} // namespace ser48260
