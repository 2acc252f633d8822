/*
 * Feeds arbitrary bytes through the three project parsers into both image builders and traps when
 * a result breaks a rule. A failed bank build must give a reason, and a finished one must have
 * exactly the size its rows imply. The second image must have its fixed size whatever the input
 * was.
 */
#include "image/configuration_image.h"
#include "image/device_param_image.h"

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

// The input holds the three project files separated by NUL bytes; both builders run on them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    ConfigurationFiles project;
    project.parGenPath = QStringLiteral("ParGen.xml");
    project.rpdoPath = QStringLiteral("rpdodef.xml");
    project.tpdoPath = QStringLiteral("Transmit_Pdo.xml");
    // A part that the input lacks leaves that file as ConfigurationFiles constructs it.
    if (parts.size() > 0)
        project.parGen = parseParGen(parts[0]);
    if (parts.size() > 1)
        project.rpdo = parseRpdoFile(parts[1]);
    if (parts.size() > 2)
        project.tpdo = parseTpdoFile(parts[2]);

    QByteArray bank;
    QString error;
    if (Create_Bank(project, bank, &error)) {
        const qsizetype rows = project.rpdo.rows.size() + project.tpdo.rows.size();
        // Two rows with ParGen loaded give 12 + 6 + 21 = 39 bytes.
        const qsizetype expected =
            12 + 3 * rows + (project.parGen.state == ProjectXml::State::Loaded ? 21 : 0);
        if (bank.size() != expected)
            __builtin_trap();
    } else if (error.isEmpty()) {
        __builtin_trap();
    }
    DeviceParamImage image;
    if (image.Create_Bank2(project).size() != DeviceParamImage::ImageSize)
        __builtin_trap();
    return 0;
}
