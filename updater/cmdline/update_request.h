#pragma once

#include "common/device_profile.h"
#include "updater/cmdline/leading_options.h"
#include "updater/cmdline/update_endpoint.h"

#include <QString>
#include <QStringList>

namespace ser48260 {

// The three command lines an update is asked on.
enum class UpdateEntry {
    Serial,   // Ser_48260_Update PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE FOLDER
    Ethernet, // TCP_48260_Update ADDRESS PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE IMAGE
    Fleet     // TCP_48260_Update --fleet FILE FW|NO FR|NO PW|NO PR|NO FIRMWARE IMAGE
};

// What a command line asks of an updater: read by readUpdateRequest, judged by requestProblem
// (updater/sequence), then run by the window, the unattended run or the fleet.
struct UpdateRequest {
    enum class Mode {
        Manual,    // no arguments: the manual panel
        Automatic, // "FW" or "PW" asked: the automatic sequence
        Nothing,   // arguments that ask for no write: error message, exit
        ReadMemory, // --read-config FILE, --read-firmware FILE or both, and the device alone: copies
        Audit       // --audit: the configuration memory read and compared with an image
    };

    UpdateEntry entry = UpdateEntry::Serial;
    int Arg_Count = 0; // the positional arguments
    // The device as given: the serial port or the Ethernet address; a fleet's is set per device.
    QString Port_Arg;
    QString tcpPortText; // Ethernet: the TCP port as given
    // The device, once its name could be read; None before (a fleet's comes from its list).
    UpdateEndpoint endpoint;
    QString endpointFault; // why the Ethernet device named could not be read, or empty
    // The first operation token that is neither its name nor NO, and the name it should be.
    QString unknownToken;
    QString unknownTokenFor;
    bool Do_FW = false;
    bool Do_FR = false;
    bool Do_PW = false;
    bool Do_PR = false;
    QString Firmware_File;
    QString Project_Folder;
    // The Ethernet line names its image file itself; empty for the serial one.
    QString projectImage;
    bool Unattended = false;
    // Where the memories about to be written are copied first; empty: no copy.
    QString backupFolder;
    // Everything given before the positional arguments (Unattended is taken from it).
    LeadingOptions options;

    Mode mode() const;
    // Only reads the device: nothing is erased or written.
    bool readsOnly() const { return mode() == Mode::ReadMemory || mode() == Mode::Audit; }
    // Which memories a read-only run reads: an audit's configuration always, its firmware with
    // --firmware; a copy's those named.
    bool readsConfiguration() const {
        return mode() == Mode::Audit || (mode() == Mode::ReadMemory && !options.readConfigFile.isEmpty());
    }
    bool readsFirmware() const {
        return (mode() == Mode::Audit && !options.auditFirmware.isEmpty()) ||
               (mode() == Mode::ReadMemory && !options.readFirmwareFile.isEmpty());
    }
    // The link the device is reached over, which decides the configuration image it takes.
    DeviceProfiles::Link link() const {
        return entry == UpdateEntry::Serial ? DeviceProfiles::Link::Serial : DeviceProfiles::Link::Ethernet;
    }
    // How the log and the reasons name the device once it is open.
    QString deviceName() const;
    // The device in a sentence, in the words the command line's help uses: "port /dev/ttyUSB0",
    // "IP address 10.0.4.21 (TCP port 2007)".
    QString deviceWords() const;

    // The Ethernet line's image file; the read-back files go beside it.
    void setProjectImage(const QString &path);

    // The configuration image in the project folder (which the parser ends with a separator),
    // unless projectImage names it. Empty when neither is given: a bare "bank.bin" would be a file
    // of whatever folder the program was started in.
    QString projectFile() const {
        if (!projectImage.isEmpty())
            return projectImage;
        const DeviceProfiles::Image image = DeviceProfiles::forLink(link()).image;
        return Project_Folder.isEmpty() ? QString() : Project_Folder + DeviceProfiles::imageFileName(image);
    }
};

inline constexpr const char *unattendedOption = "--unattended";

// The copies --backup DIR makes: the configuration memory always, the firmware memory with FW.
inline constexpr const char *configBackupName = "config.bin";
inline constexpr const char *firmwareBackupName = "firmware.bin";

// Reads already split arguments (without the program name): the options, then the positional
// arguments of the program's line. The Ethernet updater's line is a fleet's when it names
// --fleet or an option only a fleet takes. With --audit the line is the device and the image
// it should hold (a fleet's: the image for the lines without one, or nothing). Nothing is
// judged here beyond what reading needs.
UpdateRequest readUpdateRequest(const QStringList &args, OptionSet program = OptionSet::Serial);

} // namespace ser48260
