#pragma once

#include "updater/cmdline/update_request.h"
#include "updater/sequence/auto_sequence.h"

#include <QString>
#include <QStringList>

namespace ser48260 {

// What sets the two updater programs apart; the rest of a run is the same.
struct UpdaterSetup {
    UpdateRequest update;
    QString windowTitle; // empty: the window's own
    // For the log's first lines: the arguments as the program read them, its name and version.
    QStringList arguments;
    QString programName;
    QString programVersion;
};

// The program after its command line is read: a request that cannot run is refused (exit 4,
// nothing opened), else it runs unattended on the console or in the update window. Returns the
// exit code.
int Run_Updater(int &argc, char **argv, const UpdaterSetup &setup);

} // namespace ser48260
