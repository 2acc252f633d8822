#pragma once

#include <QString>
#include <functional>

// Where the configurator keeps its folders and settings.
struct BaseFolders {
    QString Exe_Dir;      // the program's folder, always
    QString Master_Dir;   // firmware images
    // An installed copy's per-user firmware folder, looked in before Master_Dir (which root owns);
    // empty beside the program.
    QString userMasterDir;
    QString Projects_Dir; // configurations
    QString Language_Dir; // language files and flags
    QString settingsDir;  // Fabrikor.xml
    bool perUser = false; // an installed copy, or a program folder that takes no file
    // The language files an installed copy ships (per-user mode only), copied into Language_Dir
    // on first start.
    QString shippedLanguageDir;
};

using WritableCheck = std::function<bool(const QString &dir)>;

// Tries to create a file there: permission bits alone do not tell (root, read-only mounts).
bool isDirWritable(const QString &dir);

// Data folder of an installed program: <prefix>/share/SW48260 beside <prefix>/bin.
QString installedDataDir(const QString &exeDir);

// True for a program in a bin folder beside share/SW48260 (any prefix, also under a DESTDIR).
bool isInstalledCopy(const QString &exeDir, const QString &installedDir);

// Beside the program when it is no installed copy and its folder is writable; otherwise
// PROJECTS, LANGUAGE and the settings under userDataDir, and MASTER from the installed data
// folder. Root, who may write into /usr/bin, gets folders of his own too.
BaseFolders chooseBaseFolders(const QString &exeDir, const WritableCheck &writable,
                              const QString &userDataDir, const QString &installedDir);

// First start of a per-user copy: when languageDir does not exist yet, it is made with a copy of
// every file in shippedDir, all of them or none (a failed copy leaves no folder and is tried again
// at the next start; what a killed copy left behind goes then too). An existing languageDir is the user's and is left alone. False with a reason
// when the copy failed; a missing shippedDir copies nothing and is no failure.
bool seedLanguageFolder(const QString &shippedDir, const QString &languageDir, QString *error = nullptr);

// The same for the running program (needs the application object).
BaseFolders locateBaseFolders(const WritableCheck &writable = isDirWritable);
