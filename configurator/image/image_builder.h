#pragma once

#include "core/app_state.h"
#include "image/image_buffers.h"
#include "project/configuration_files.h"
#include "project/image_build_texts.h"

#include <QString>

// Builds both images from the active configuration's files. On failure the buffers are left as
// they were and error holds one line naming the file and what is wrong.
bool Create_Bin(const AppState &state, ImageBuffers &images, QString *error);
// The same from files already read, error in the language of texts or in English.
bool Create_Bin(const ConfigurationFiles &project, ImageBuffers &images, QString *error,
                const ImageBuildTexts &texts);
bool Create_Bin(const ConfigurationFiles &project, ImageBuffers &images, QString *error);

// The bin folder of the active configuration, and the two image paths in it.
QString binDir(const AppState &state);
QString bankPath(const AppState &state);
QString bank2Path(const AppState &state);

// Replaces bin/bank.bin and bin/bank2.bin as one change: both new images are whole on disk
// before either old one is replaced, and a run cut off in between is carried through by the
// next. Does not create the bin folder: a missing one is a failure like a full disk, and error
// names the file.
bool Save_Bin(const AppState &state, const ImageBuffers &images, QString *error);
