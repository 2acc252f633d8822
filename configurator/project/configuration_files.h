#pragma once

#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QString>
#include <QStringList>

// The three files of one configuration, read once at one moment: the check, the image builders
// and the import all work on the same reading.
struct ConfigurationFiles {
    ParGenFile parGen;
    RpdoFile rpdo;
    TpdoFile tpdo;
    // Full paths as read; messages name the files by their names below.
    QString parGenPath, rpdoPath, tpdoPath;
    QString parGenName = QStringLiteral("ParGen.xml");
    QString rpdoName = QStringLiteral("rpdodef.xml");
    QString tpdoName = QStringLiteral("Transmit_Pdo.xml");
    // The images are written into the configuration's bin folder; false only when read from a
    // folder that lacks it.
    bool hasBinFolder = true;
    // Why a change of the images that an earlier run left half made could not be completed; the
    // images then must not be taken as they are.
    QString unfinishedImages;

    // The files of the configuration folder dir, after the changes an earlier run left half made
    // (of the tables, of the images, of the folder by a recovery) are completed or dropped.
    static ConfigurationFiles read(const QString &dir);
    // The files at these paths, wherever they are.
    static ConfigurationFiles read(const QString &parGenPath, const QString &rpdoPath,
                                   const QString &tpdoPath);

    const DeviceProfiles::Profile &profile() const { return parGen.profile(); }

    // Whether dir holds any of a configuration's files or its bin folder.
    static bool isConfigurationFolder(const QString &dir);
    // The folders directly in dir that are configurations, by name; for a folder that holds
    // configurations but is none.
    static QStringList configurationsIn(const QString &dir);
};
