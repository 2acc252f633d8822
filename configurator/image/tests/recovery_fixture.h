/*
 * Takes a configuration back to device images in memory, so that a recovered one can be built
 * again and compared with what it came from. filesOf composes the file texts and parses them, and
 * build makes both images from that one result.
 */
#pragma once

#include "image/configuration_image.h"
#include "image/device_param_image.h"
#include "image/image_recovery.h"
#include "project/configuration_files.h"

#include <QtGlobal>

// The three files as the editors would write them, read back, without touching a disk.
inline ConfigurationFiles filesOf(bool hasParGen, const ParGenValues &parGen, const QList<PdoRow> &rpdo,
                                  const QList<PdoRow> &tpdo) {
    ConfigurationFiles f;
    if (hasParGen)
        f.parGen = parseParGen(composeParGen(parGen));
    f.rpdo = parseRpdoFile(composeRpdoFile(rpdo));
    f.tpdo = parseTpdoFile(composeTpdoFile(tpdo));
    return f;
}

inline ConfigurationFiles filesOf(const RecoveredConfiguration &c) {
    return filesOf(c.hasParGen, c.parGen, c.rpdo, c.tpdo);
}

struct Images {
    QByteArray bank;
    QByteArray bank2;
};

inline Images build(const ConfigurationFiles &f) {
    Images i;
    QString error;
    // qFatal ends the test program, so no caller gets an Images with bank empty.
    if (!Create_Bank(f, i.bank, &error))
        qFatal("bank.bin not built: %s", qPrintable(error));
    i.bank2 = DeviceParamImage().Create_Bank2(f);
    return i;
}

inline Images build(const RecoveredConfiguration &c) {
    return build(filesOf(c));
}
