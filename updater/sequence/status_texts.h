#pragma once

#include <QString>

namespace ser48260 {

// Colours of the status texts; the window maps them to its palette.
enum class Status_Colour { Black, Lime, Red, Grey, Green, Blue };

struct Status_Text {
    QString text;
    Status_Colour colour;
};

// Codes of the three phases of the automatic sequence.
namespace init_status {
constexpr int Waiting = 0, Ok = 1, Not_Found = 2;
}
namespace phase_status {
constexpr int Not_Used = 0, Waiting = 1, Ok = 2, Writing = 3, Reading = 4, Error = 5, Error_After_Read = 6,
              File_Missing = 7;
}

Status_Text Init_Status_Text(int code);
Status_Text Firm_Status_Text(int code);
Status_Text Proj_Status_Text(int code);

} // namespace ser48260
