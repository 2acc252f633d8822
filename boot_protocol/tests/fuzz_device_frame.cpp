#include "boot_protocol/device_frames.h"
#include "boot_protocol/host_frames.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const boot::ParsedFrame p = boot::parseFrame(QByteArrayView(data, qsizetype(size)));
    if (p.error == boot::FrameError::None && p.frame.command == boot::CmdWrite) {
        // A frame that passes must be exactly what the host encoder makes of its fields.
        const QByteArray again = boot::encodeWriteFrame(p.frame.area, p.frame.address, p.frame.data);
        if (again != QByteArrayView(data, qsizetype(size)))
            std::abort();
    }
    return 0;
}
