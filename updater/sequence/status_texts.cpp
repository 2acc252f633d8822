#include "updater/sequence/status_texts.h"

namespace ser48260 {

Status_Text Init_Status_Text(int code) {
    switch (code) {
    case init_status::Waiting:
        return {QStringLiteral("Waiting..."), Status_Colour::Black};
    case init_status::Ok:
        return {QStringLiteral("OK"), Status_Colour::Lime};
    case init_status::Not_Found:
        return {QStringLiteral("Device Not Found"), Status_Colour::Red};
    default:
        return {QStringLiteral("Error"), Status_Colour::Grey};
    }
}

static Status_Text phaseText(int code, const QString &missing) {
    using namespace phase_status;
    switch (code) {
    case Not_Used:
        return {QStringLiteral("Not Used"), Status_Colour::Grey};
    case Waiting:
        return {QStringLiteral("Waiting..."), Status_Colour::Black};
    case Ok:
        return {QStringLiteral("OK"), Status_Colour::Lime};
    case Writing:
        return {QStringLiteral("Write in Progress..."), Status_Colour::Green};
    case Reading:
        return {QStringLiteral("Read in Progress..."), Status_Colour::Blue};
    case Error:
        return {QStringLiteral("Error"), Status_Colour::Red};
    case Error_After_Read:
        return {QStringLiteral("Error After Read"), Status_Colour::Red};
    case File_Missing:
        return {missing, Status_Colour::Red};
    default:
        return {QStringLiteral("Error"), Status_Colour::Grey};
    }
}

Status_Text Firm_Status_Text(int code) {
    return phaseText(code, QStringLiteral("File Firmware not found"));
}

Status_Text Proj_Status_Text(int code) {
    return phaseText(code, QStringLiteral("File Project not found"));
}

} // namespace ser48260
