#pragma once

#include <QString>
#include <QStringList>

namespace ser48260 {

// What the updater's command line asks for.
struct Update_Args {
    enum class Mode {
        Manual,    // no arguments: the manual panel
        Automatic, // "FW" or "PW" asked: the automatic sequence
        Nothing    // arguments that ask for no write: error message, exit
    };

    int Arg_Count = 0;
    QString Port_Arg;
    bool Do_FW = false;
    bool Do_FR = false;
    bool Do_PW = false;
    bool Do_PR = false;
    QString Firmware_File;
    QString Project_Folder;
    bool Unattended = false;

    Mode mode() const;
    // The Ethernet updater names its image file itself; empty here.
    QString Project_Image;

    // The configuration image named by the project folder, joined as given (no separator added),
    // unless Project_Image names it. Empty when neither is given: a bare "bank.bin" would be a file
    // of whatever folder the program was started in.
    QString Project_File() const {
        if (!Project_Image.isEmpty())
            return Project_Image;
        return Project_Folder.isEmpty() ? QString() : Project_Folder + QStringLiteral("bank.bin");
    }
};

inline constexpr const char *Unattended_Option = "--unattended";

// Reads already split arguments (without the program name).
Update_Args Parse_Update_Args(const QStringList &args);

} // namespace ser48260
