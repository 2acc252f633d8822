/*
 * Compares a firmware image with the firmware memory read from a device and turns the result into
 * a line, a result entry and an exit code. auditFirmware reads the image again at the time of the
 * comparison and sets either a fault or the first differing offset. Since that offset is also -1
 * after a fault, same() checks the fault as well.
 */
#include "updater/sequence/firmware_audit.h"

#include "updater/link/regular_file.h"
#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/update_account.h"
#include "updater/sequence/update_files.h"

#include <QDir>
#include <QFile>

namespace ser48260 {

int FirmwareVerdict::exitCode() const {
    if (!imageFault.isEmpty())
        return exit_code::nothingAsked;
    return same() ? exit_code::Ok : exit_code::differs;
}

QString FirmwareVerdict::line() const {
    const QString shown = QDir::toNativeSeparators(image);
    if (!imageFault.isEmpty())
        return QStringLiteral("FIRMWARE AUDIT : not compared: ") + imageFault;
    if (same())
        return QStringLiteral("FIRMWARE AUDIT : same");
    // Reached only with an offset of 0 or more, so the cast to quint32 does not see the -1 that
    // stands for no difference.
    return QStringLiteral("FIRMWARE AUDIT : differs from %1 first at offset %2 (%3)")
        .arg(shown, hexAddress(quint32(firstDifference)))
        .arg(firstDifference);
}

QJsonObject FirmwareVerdict::entry() const {
    // first_difference is null both for a match and for an image fault; same tells them apart,
    // being true for the one and null for the other.
    return {{QStringLiteral("kind"), QStringLiteral("firmware")},
            {QStringLiteral("text"), line()},
            {QStringLiteral("path"), QDir::toNativeSeparators(image)},
            {QStringLiteral("same"), imageFault.isEmpty() ? QJsonValue(same()) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("first_difference"),
             firstDifference < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(firstDifference)}};
}

void FirmwareVerdict::writeTo(UpdateAccount &account) const {
    account.write(QStringLiteral("Audit: ") + line());
    account.flush();
}

FirmwareVerdict auditFirmware(const QString &image, const QByteArray &held) {
    FirmwareVerdict verdict;
    verdict.image = image;
    QFile file;
    QString why;
    if (!openRegularFile(file, image, QIODevice::ReadOnly, &why)) {
        verdict.imageFault = QStringLiteral("Firmware image %1 cannot be read: %2").arg(QDir::toNativeSeparators(image), why);
        return verdict;
    }
    const QByteArray bytes = file.readAll();
    // An image longer than the memory read cannot be held by it: 17 bytes against 16 held end here
    // as a fault, not as a difference at offset 16.
    if (bytes.isEmpty() || bytes.size() > held.size()) {
        verdict.imageFault = QStringLiteral("Firmware image %1 changed since it was looked at")
                                 .arg(QDir::toNativeSeparators(image));
        return verdict;
    }
    verdict.firstDifference = firstDifference(bytes, held);
    return verdict;
}

} // namespace ser48260
