/*
 * Feeds arbitrary bytes, read as UTF-8, through the splitter, the joiner and the request reader,
 * and aborts as soon as a rule is broken.
 */
#include "common/split_command_line.h"
#include "updater/cmdline/update_request.h"

#include <cstdint>
#include <cstdlib>

using namespace ser48260;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList args = splitCommandLine(line);
    for (const QString &a : args)
        if (a.isEmpty() || a.contains(u'"'))
            std::abort();
    // Whatever was split must come back the same through the joiner.
    if (splitCommandLine(joinCommandLine(args)) != args)
        std::abort();
    const UpdateRequest u = readUpdateRequest(args);
    // A read-back needs its write: NO FR must leave Do_FR false as well.
    if ((u.Do_FR && !u.Do_FW) || (u.Do_PR && !u.Do_PW))
        std::abort();
    return 0;
}
