#pragma once

#include "common/boot_command_line.h"
#include "updater/cmdline/leading_options.h"

#include <QString>
#include <QStringList>

namespace ser48260 {

// What the updater's command line asks for.
struct UpdateArgs {
    enum class Mode {
        Manual,    // no arguments: the manual panel
        Automatic, // "FW" or "PW" asked: the automatic sequence
        Nothing,   // arguments that ask for no write: error message, exit
        ReadConfig // --read-config FILE and the device alone: a copy of the configuration memory
    };

    int Arg_Count = 0;
    QString Port_Arg;
    // How the log names the device once it is open, where Port_Arg alone does not say it all.
    QString deviceName;
    bool Do_FW = false;
    bool Do_FR = false;
    bool Do_PW = false;
    bool Do_PR = false;
    QString Firmware_File;
    QString Project_Folder;
    bool Unattended = false;
    // Where the memories about to be written are copied first; empty: no copy.
    QString backupFolder;
    // Everything given before the positional arguments (Unattended is taken from it).
    LeadingOptions options;

    Mode mode() const;
    // The Ethernet updater names its image file itself; empty here.
    QString projectImage;

    // The configuration image in the project folder (which the parser ends with a separator),
    // unless projectImage names it. Empty when neither is given: a bare "bank.bin" would be a file
    // of whatever folder the program was started in.
    QString projectFile() const {
        if (!projectImage.isEmpty())
            return projectImage;
        return Project_Folder.isEmpty() ? QString() : Project_Folder + QStringLiteral("bank.bin");
    }
};

inline constexpr const char *unattendedOption = "--unattended";

// Reads already split arguments (without the program name): the serial updater's options, then
// <port> FW|NO FR|NO PW|NO PR|NO <firmware image> <project folder>.
UpdateArgs parseUpdateArgs(const QStringList &args);

// The positional part alone, for a caller that has taken the options off itself.
UpdateArgs parsePositionalUpdateArgs(const QStringList &args, const LeadingOptions &options);

// The sequence's view of either updater's line: Port_Arg is the port or the address; an Ethernet
// line's image is projectImage, and its folder Project_Folder (where the read-back goes).
UpdateArgs updateArgsFrom(const BootCommandLine &line, const LeadingOptions &options, int argCount);

// The serial updater's usage line.
QString serialUsage();

} // namespace ser48260
