#pragma once

#include <QtGlobal>

namespace boot::detail {

// Value of an upper-case hex digit, or -1. Lower-case letters are not digits on this wire.
constexpr int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr char hexDigit(int v) {
    return "0123456789ABCDEF"[v & 0xF];
}

// Appends v as exactly `width` upper-case digits (the low-order digits when v is wider).
inline void appendHex(char *&out, quint32 v, int width) {
    for (int i = width - 1; i >= 0; --i)
        *out++ = hexDigit(int(v >> (4 * i)));
}

} // namespace boot::detail
