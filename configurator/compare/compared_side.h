#pragma once

#include "common/device_profile.h"
#include "project/configuration_files.h"
#include "project/pargen_file.h"
#include "project/pdo_row.h"

#include <QList>
#include <QString>
#include <optional>

// One side of a comparison: a configuration folder as its files say it, or what a device image
// holds, decoded by the recovery.
struct ComparedSide {
    QString path;
    std::optional<DeviceProfiles::Image> image; // empty for a folder
    bool hasParGen = true;
    ParGenValues parGen = ParGenValues::defaults();
    QList<PdoRow> rpdo;
    QList<PdoRow> tpdo;
    ConfigurationFiles files; // a folder's, for building its images

    const QList<PdoRow> &rows(PdoTable table) const { return table == PdoTable::Receive ? rpdo : tpdo; }
    // "folder", "bank.bin" or "bank2.bin".
    QString kindName() const;
};

// A configuration folder, or a bank.bin or bank2.bin (also read back from a device, erased bytes
// after it), told apart by what the path is and what the file holds. Nothing when it is missing,
// is neither, or a file of the folder is not XML; why names the path and the reason.
std::optional<ComparedSide> readComparedSide(const QString &path, QString *why);

// What image bytes hold (a bank.bin or bank2.bin, also read back from a device with erased bytes
// after it), named `path` in the comparison. Nothing when they hold no configuration; why says
// the reason.
std::optional<ComparedSide> comparedSideOfImage(const QString &path, const QByteArray &bytes, QString *why);

// The folder's configuration as the image would hold it: built by the image's builder and read
// back by the recovery, so the image's fallbacks, low-order bytes and switched-off fields count
// as the device sees them. Its "Device_Type" stays the folder's. Nothing, with why, when the
// folder does not build into that image.
std::optional<ComparedSide> asImageHolds(const ComparedSide &folder, DeviceProfiles::Image image,
                                         QString *why);
