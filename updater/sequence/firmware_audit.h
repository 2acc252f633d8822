#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace ser48260 {

class UpdateAccount;

// Whether a device's firmware memory holds a firmware image, judged as FR judges its read-back:
// over the image's bytes, whatever lies past them.
struct FirmwareVerdict {
    QString image;
    qint64 firstDifference = -1; // offset into the range; -1 when it holds the image
    QString imageFault;          // the image went or changed since it was looked at: why

    bool same() const { return imageFault.isEmpty() && firstDifference < 0; }
    // 0 same, exit_code::differs, or exit_code::nothingAsked when the image could not be read.
    int exitCode() const;
    // "FIRMWARE AUDIT : same", "FIRMWARE AUDIT : differs from fw.sim first at offset 0x00010 (16)".
    QString line() const;
    // The verdict's entry of a result document ("kind": "firmware").
    QJsonObject entry() const;
    void writeTo(UpdateAccount &account) const;
};

// The firmware memory read from a device (its whole range) against the image at `image`.
FirmwareVerdict auditFirmware(const QString &image, const QByteArray &held);

} // namespace ser48260
