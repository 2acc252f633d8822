#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Every reader on the same bytes: none may crash, hang or read outside its input, and a file
// written from what was read must read back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ParGenFile p = parseParGen(bytes);
    if (p.state == ProjectXml::State::Loaded) {
        const QByteArray again = composeParGen(p.values);
        if (!again.isEmpty()) {
            const ParGenFile q = parseParGen(again);
            for (int i = 0; i < ParGen::Count; ++i) {
                if (q.values.valueOrDefault(ParGen::Index(i)) != p.values.valueOrDefault(ParGen::Index(i)))
                    __builtin_trap();
            }
        }
    }
    const RpdoFile r = parseRpdoFile(bytes);
    const TpdoFile t = parseTpdoFile(bytes);
    if (r.rows.size() != t.rows.size())
        __builtin_trap();
    return 0;
}
