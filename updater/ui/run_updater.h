#pragma once

#include "updater/cmdline/update_args.h"
#include "updater/sequence/auto_sequence.h"

#include <QString>
#include <QStringList>

namespace ser48260 {

// What sets the two updater programs apart; the rest of a run is the same.
struct UpdaterSetup {
    UpdateArgs update;
    // Why the command line cannot be used, or empty. An unattended run takes only the automatic
    // mode, so its problem may be a wider one than the window's.
    QString unattendedProblem;
    QString windowProblem;
    AutoSequence::LinkFactory makeLink; // empty: the serial port the command line names
    QString windowTitle;                // empty: the window's own
    // For the log's first lines: the arguments as the program read them, its name and version.
    QStringList arguments;
    QString programName;
    QString programVersion;
};

// The program after its command line is read: unattended on the console, or the update window.
// Returns the exit code.
int Run_Updater(int &argc, char **argv, const UpdaterSetup &setup);

} // namespace ser48260
