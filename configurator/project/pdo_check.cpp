#include "project/pdo_check.h"

#include "project/grid_cells.h"
#include "project/int_text.h"
#include "project/pdo_files.h"

namespace {

constexpr qint32 kCobIdMin = 0x181;
constexpr qint32 kCobIdMax = 0x57F;
constexpr qint32 kDimensionMin = 1;
constexpr qint32 kDimensionMax = 8;
constexpr qint32 kTimeMin = 0;
constexpr qint32 kTimeMax = 100000000;

bool inRange(const QString &text, qint32 min, qint32 max) {
    const qint32 v = intTextOr(text, -1);
    return v >= min && v <= max;
}

std::optional<PdoRowFault> checkRows(const GridCells &grid, int timingColumn, int onTimerColumn) {
    const int rows = pdoRowsInUse(grid);
    for (int r = 1; r <= rows; ++r) {
        if (!inRange(grid.text(1, r), kCobIdMin, kCobIdMax))
            return PdoRowFault{r, PdoRowFault::CobId};
        if (!inRange(grid.text(2, r), kDimensionMin, kDimensionMax))
            return PdoRowFault{r, PdoRowFault::Dimension};
        if (timingColumn < 0)
            continue;
        if (onTimerColumn >= 0 && grid.text(onTimerColumn, r).toUpper() != QLatin1String("Y"))
            continue;
        if (!inRange(grid.text(timingColumn, r), kTimeMin, kTimeMax))
            return PdoRowFault{r, PdoRowFault::Timing};
    }
    return std::nullopt;
}

} // namespace

int pdoRowsInUse(const GridCells &grid) {
    int r = 1;
    while (r < grid.rowCount() && !PdoFiles::isBlankCobId(grid.text(1, r)))
        ++r;
    return r - 1;
}

std::optional<PdoRowFault> checkReceiveRows(const GridCells &grid, bool timeOutShown) {
    return checkRows(grid, timeOutShown ? rpdo_col::TimeOut : -1, -1);
}

std::optional<PdoRowFault> checkTransmitRows(const GridCells &grid, bool timingShown) {
    return timingShown ? checkRows(grid, tpdo_col::Timer, tpdo_col::OnTimer) : checkRows(grid, -1, -1);
}
