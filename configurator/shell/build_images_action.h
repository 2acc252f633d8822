#pragma once

#include "command_line.h"

// What --build-images runs; CMake picks the source that provides it.
BuildImagesAction buildImagesAction();
