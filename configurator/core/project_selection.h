#pragma once

#include "core/app_state.h"

// File_ParGen, File_RPDO and File_TPDO from Project_Dir.
void Set_Files(AppState &state);

// "Device_Type" of the active configuration: 1 chooses the Ethernet update, anything else the
// serial one. Never fails: a missing file, element or number gives 0.
int Select_Type_260(const AppState &state);
