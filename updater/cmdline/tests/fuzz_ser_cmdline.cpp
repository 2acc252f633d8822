#include "updater/cmdline/split_command_line.h"
#include "updater/cmdline/update_args.h"

#include <cstdint>
#include <cstdlib>

using namespace ser48260;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList args = Split_Command_Line(line);
    for (const QString &a : args)
        if (a.isEmpty() || a.contains(u'"'))
            std::abort();
    // Whatever was split must come back the same through the joiner.
    if (Split_Command_Line(Join_Command_Line(args)) != args)
        std::abort();
    const Update_Args u = Parse_Update_Args(args);
    if ((u.Do_FR && !u.Do_FW) || (u.Do_PR && !u.Do_PW))
        std::abort();
    return 0;
}
