#pragma once

#include "core/app_state.h"

// File_ParGen, File_RPDO and File_TPDO from Project_Dir.
void Set_Files(AppState &state);

// "Device_Type" of the active configuration; its profile's link chooses the update road. Never
// fails: a missing file, element or number gives the fallback generation's.
int Select_Type_260(const AppState &state);
