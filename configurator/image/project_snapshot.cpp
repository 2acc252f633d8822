/*
 * Fills the snapshot from the three paths in the application state, reading each file from disk
 * once.
 */
#include "image/project_snapshot.h"

ProjectSnapshot ProjectSnapshot::read(const AppState &state) {
    ProjectSnapshot s;
    s.parGenPath = state.File_ParGen;
    s.rpdoPath = state.File_RPDO;
    s.tpdoPath = state.File_TPDO;
    s.rpdo = readRpdoFile(s.rpdoPath);
    s.tpdo = readTpdoFile(s.tpdoPath);
    s.parGen = readParGen(s.parGenPath);
    return s;
}
