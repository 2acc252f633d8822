#pragma once

#include <QString>
#include <QStringList>

struct AppState;

// The firmware image an update sends: from the user's own MASTER folder when an installed copy
// has one and the file is there, else from the program's.
struct FirmwareImage {
    QString path;        // the file to send; in the program's MASTER when found nowhere
    QStringList lookedIn; // the folders searched, in order
    bool found = false;

    QString folder() const;
};

FirmwareImage findFirmware(const AppState &state, const QString &fileName);
