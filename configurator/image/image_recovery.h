#pragma once

#include "common/device_profile.h"
#include "project/configuration_check.h"
#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A configuration made back from what a device holds: bank.bin, bank2.bin or both, told apart by
// their content. The check finds no error in it and building it again gives the same images byte
// for byte; what the images do not hold takes the editors' defaults, and `assumed` says so, one
// line a field.
struct RecoveredConfiguration {
    bool hasParGen = true; // a bank.bin without its general block was built without ParGen.xml
    ParGenValues parGen = ParGenValues::defaults();
    QList<RpdoRow> rpdo;
    QList<TpdoRow> tpdo;
    QStringList assumed;
    QStringList warnings;                // the check's warnings, one line each
    QList<DeviceProfiles::Image> images; // what it was made from, in the order given
};

// The images as read from files or from a device (erased bytes, 0xFF, may follow an image).
// Anything that is not an image, two images of different configurations, or images whose
// configuration the check rejects give nothing and one line each in errors (the check's own
// lines; all in the language of texts).
std::optional<RecoveredConfiguration> recoverConfiguration(const QList<QByteArray> &images,
                                                           const ConfigurationCheckTexts &texts,
                                                           QStringList *errors);
// The configuration the images hold, whether or not the check accepts it: for comparing what a
// device holds, not for making a folder of it.
std::optional<RecoveredConfiguration> readConfigurationImages(const QList<QByteArray> &images,
                                                              QStringList *errors);
// The same with the check's built-in English texts.
std::optional<RecoveredConfiguration> recoverConfiguration(const QList<QByteArray> &images,
                                                           QStringList *errors);

// Both steps for the command line and the New Configuration dialog: the configuration made back
// from the images and written as the folder dir, or nothing, with a line each in problems.
std::optional<RecoveredConfiguration> recoverIntoFolder(const QString &dir, const QList<QByteArray> &images,
                                                        const ConfigurationCheckTexts &texts,
                                                        QStringList *problems);

// Whether the bytes could be a device image at all, damaged or not: a file of text or of another
// program is not, and is better called so than judged by offsets it never had.
bool mayBeDeviceImage(const QByteArray &bytes);

// The bytes of an image file; a FIFO, a folder or a file too large for any device memory is
// refused with the reason in why.
std::optional<QByteArray> readImageFile(const QString &path, QString *why);

// Makes the configuration folder dir (absent or empty) with the three files in the editors'
// format and the bin folder; all or nothing. False with error set on failure.
bool writeRecoveredConfiguration(const QString &dir, const RecoveredConfiguration &configuration,
                                 const RecoveryTexts &texts, QString *error);
// The same, error in English.
bool writeRecoveredConfiguration(const QString &dir, const RecoveredConfiguration &configuration, QString *error);
