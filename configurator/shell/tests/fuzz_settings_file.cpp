// libFuzzer target: reading Fabrikor.xml of any bytes, and writing back what was read.
#include "shell/settings_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<Settings> settings = parseSettings(bytes);
    if (settings) {
        // Whatever was read must survive a write and a read.
        const std::optional<Settings> again = parseSettings(settingsXml(*settings));
        if (!again || again->Project_Name != settings->Project_Name || again->Last_IP != settings->Last_IP ||
            again->Language_Name != settings->Language_Name ||
            again->Enable_Internet != settings->Enable_Internet ||
            again->Enable_Update != settings->Enable_Update)
            std::abort();
    }
    return 0;
}
