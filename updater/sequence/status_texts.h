#pragma once

#include <QString>

namespace ser48260 {

// Colours of the status texts; the window maps them to its palette.
enum class StatusColour { Black, Lime, Red, Grey, Green, Blue };

struct StatusText {
    QString text;
    StatusColour colour;
};

// Codes of the three phases of the automatic sequence.
namespace init_status {
constexpr int Waiting = 0, Ok = 1, NotFound = 2;
}
namespace phase_status {
constexpr int notUsed = 0, Waiting = 1, Ok = 2, Writing = 3, Reading = 4, Error = 5, errorAfterRead = 6,
              fileMissing = 7;
}

StatusText initStatusText(int code);
StatusText firmStatusText(int code);
StatusText projStatusText(int code);

} // namespace ser48260
