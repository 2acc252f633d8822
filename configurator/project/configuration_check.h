#pragma once

#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QString>
#include <QStringList>
#include <array>

// The editors' own message texts, in the user's language; the check adds its own in English.
struct ConfigurationCheckTexts {
    std::array<QString, 16> parGen; // the communication editor's sixteen checks, in check order
    QString receiveCobId, receiveDimension, receiveTimeOut;
    QString transmitCobId, transmitDimension, transmitTimer;
};

// The three files of one configuration as read from disk, with the names used in messages.
struct ConfigurationFiles {
    ParGenFile parGen;
    RpdoFile rpdo;
    TpdoFile tpdo;
    QString parGenName = QStringLiteral("ParGen.xml");
    QString rpdoName = QStringLiteral("rpdodef.xml");
    QString tpdoName = QStringLiteral("Transmit_Pdo.xml");

    static ConfigurationFiles read(const QString &dir);
};

// The table size the editors show for a configuration's device generation.
int pdoRowLimit(const ParGenFile &parGen);

// Every problem of the configuration, one line each, in file order: "ParGen.xml: ELEMENT:
// MESSAGE" for the communication settings, "FILE:ROW: MESSAGE" for the tables, "FILE: MESSAGE"
// for a file that cannot be read. Empty for a sound configuration. Changes nothing.
QStringList checkConfiguration(const ConfigurationFiles &files, const ConfigurationCheckTexts &texts);
