#pragma once

#include "core/app_state.h"
#include "project/pargen_file.h"
#include "project/pdo_files.h"

// The three project files of the active configuration as they are on disk at one moment; both
// images of a build are made from the same snapshot.
struct ProjectSnapshot {
    QString parGenPath;
    QString rpdoPath;
    QString tpdoPath;
    ParGenFile parGen;
    RpdoFile rpdo;
    TpdoFile tpdo;

    static ProjectSnapshot read(const AppState &state);
};
