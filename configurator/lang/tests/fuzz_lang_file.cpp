// libFuzzer target: decoding and applying a language file of any bytes.
#include "lang/default_lang.h"
#include "lang/lang_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Both lists are built anew for each input, so no run depends on an earlier one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QStringList table;
    int count = 0;
    Fill_Default_Lang(table, count);
    QStringList ownTexts = defaultOwnTexts();
    const qsizetype ownCount = ownTexts.size();
    QList<LangLineIssue> ignored;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    applyLangText(table, count, ownTexts, decodeLangFile(bytes), &ignored);
    // Lines may change texts but neither list's length, whatever numbers they name; abort makes
    // libFuzzer report the input.
    if (table.size() != count || ownTexts.size() != ownCount)
        std::abort();
    return 0;
}
