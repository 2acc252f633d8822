#pragma once

#include <QStringView>
#include <QtGlobal>
#include <optional>

// The one rule by which every number typed by the user or stored in a project file is read:
// leading blanks, an optional sign, decimal digits or hex digits after "$", "0x", "0X", "x" or
// "X", nothing after the digits, 32 bits (hex as two's complement). The locale plays no part.
std::optional<qint32> parseIntText(QStringView text);

// The value of the text, or the reader's own fallback when the text is not integer text.
inline qint32 intTextOr(QStringView text, qint32 fallback) {
    return parseIntText(text).value_or(fallback);
}
