#pragma once

#include "shell/command_line.h"

// What --build-images runs.
BuildImagesAction buildImagesAction();
