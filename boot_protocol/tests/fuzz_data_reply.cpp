/*
 * Feeds arbitrary bytes to the reply decoders and aborts if decoded data exceeds one block or a
 * good reply lacks a full one.
 */
#include "boot_protocol/host_frames.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const boot::DataReply r = boot::decodeDataReply(QByteArrayView(data, qsizetype(size)));
    if (r.data.size() > boot::blockSize || (r.good && r.data.size() != boot::blockSize))
        std::abort();
    boot::isAcknowledgement(QByteArrayView(data, qsizetype(size)));
    return 0;
}
