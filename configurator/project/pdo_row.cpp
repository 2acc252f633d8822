/*
 * Turns a row's stored texts into numbers, keeping a missing attribute apart from one whose text
 * is no integer.
 */
#include "project/pdo_row.h"

#include "project/image_field.h"
#include "project/int_text.h"
#include "project/pdo_files.h"

namespace {
PdoNumber numberOf(bool present, const QString &text) {
    return present ? PdoNumber{true, parseIntText(text)} : PdoNumber{};
}
} // namespace

PdoRowNumbers pdoRowNumbers(const PdoRow &row, PdoTable table) {
    PdoRowNumbers n;
    n[PdoValue::CobId] = numberOf(row.hasCobId, row.cobId);
    n[PdoValue::Dimension] = numberOf(row.hasDimension, row.dimension);
    // A transmit row whose timer is off or missing gets a present 0, even if its timer text says
    // 50.
    if (table == PdoTable::Receive)
        n[PdoValue::Time] = numberOf(row.hasTimeOut, row.timeOut);
    else if (row.hasOnTimer && PdoFiles::isOnTimer(row.onTimer))
        n[PdoValue::Time] = numberOf(row.hasTimer, row.timer);
    else
        n[PdoValue::Time] = PdoNumber{true, 0};
    return n;
}
