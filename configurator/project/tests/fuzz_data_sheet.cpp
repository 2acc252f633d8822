#include "project/data_sheet.h"
#include "project/pdo_import.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Any bytes as a data sheet, INI or XML as their content says: the readers and the import either
// give PDOs or say why not, never crash or hang; an imported PDO always fits a table row. Seeds:
// tests/data/*.eds, *.dcf, *.xdd (compact mappings, CompactPDO, XML values as attributes and
// through uniqueIDRef).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto sheet = DataSheet::parseEither(bytes, QStringLiteral("fuzz.eds"), &error);
    if (!sheet) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    for (PdoTable which : {PdoTable::Receive, PdoTable::Transmit}) {
        for (std::optional<int> node : {std::optional<int>(), std::optional<int>(127)}) {
            const NodePdoList list = readNodePdos(*sheet, which, node);
            for (const NodePdo &p : list.pdos) {
                if (p.outcome == NodePdo::Import &&
                    (p.cobId < 0x181 || p.cobId > 0x57F || p.dimension < 1 || p.dimension > 8))
                    __builtin_trap();
            }
            const PdoImport result =
                importNodePdos({}, PdoTable::Receive, list, 16, QStringLiteral("rpdodef.xml"));
            if (result.errors.isEmpty() != (result.rows.size() <= 16 && list.errors.isEmpty()))
                __builtin_trap();
        }
    }
    return 0;
}
