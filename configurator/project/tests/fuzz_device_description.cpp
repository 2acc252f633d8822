#include "project/device_description_xml.h"
#include "project/pdo_import.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Any bytes as an XML device description, whatever they start with: the reader gives a sheet or
// a reason, within its bounds; what it gives imports without crashing. Seeds: tests/data/*.xdd.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto sheet = parseDeviceDescriptionXml(bytes, QStringLiteral("fuzz.xdd"), &error);
    if (!sheet) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    for (PdoTable which : {PdoTable::Receive, PdoTable::Transmit}) {
        const NodePdoList list = readNodePdos(*sheet, which, 1);
        for (const NodePdo &p : list.pdos) {
            if (p.outcome == NodePdo::Import && (p.dimension < 1 || p.dimension > 8))
                __builtin_trap();
        }
    }
    return 0;
}
