#pragma once

#include "updater/cmdline/update_request.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ser48260 {

// A file or folder a run reads or writes, with the words that name it in a reason.
struct RunFile {
    QString path;
    QString what; // "firmware image", "--log file" ...
    bool folder = false; // a folder the run makes or fills; two of them may be one
};

// What the run reads: the firmware image with FW or --audit --firmware, the configuration image
// with PW or --audit, a fleet's list and the report it resumes.
QList<RunFile> filesRead(const UpdateRequest &request);
// What the run writes: --log, --read-config, --read-firmware, --report and the --backup folder
// with its copies.
// A fleet's copies and logs lie in a folder per device: fleetDevices names those folders once the
// list is read; without them the fleet's own files are listed. Read-back files are not: each is
// made new under a name no file has, so it cannot land on another.
QList<RunFile> filesWritten(const UpdateRequest &request, const QStringList &fleetDevices = {});

// Why the run would write over what it reads, or write two things into one file, or empty: the
// first such pair, both named. Names are compared by what they lead to: a symbolic or hard link
// is the file it shares, and a path still to be made is compared by where it will be.
QString runFilesProblem(const UpdateRequest &request, const QStringList &fleetDevices = {});

} // namespace ser48260
