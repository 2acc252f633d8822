#pragma once

#include <QString>

struct AppState;
struct BaseFolders;

// The application state's start: folders set and created, settings read (or their defaults), the
// string table built for the saved language, and the remembered configuration made active when its
// folder exists. The file paths are left to Set_Files.
void initAppState(AppState &state, const BaseFolders &folders);

// A remembered configuration name that can stand for a folder inside PROJECTS.
bool isPlainConfigurationName(const QString &name);
