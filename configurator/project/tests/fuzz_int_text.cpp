#include "project/int_text.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto value = parseIntText(text);
    // A valid text must survive being written in decimal and read again.
    if (value && parseIntText(QString::number(*value)) != value)
        __builtin_trap();
    return 0;
}
