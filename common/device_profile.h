#pragma once

#include <QString>
#include <QtGlobal>

#include <span>

// What one generation of the converter is: the one place where a generation's properties are
// written down. Everything that differs between generations (the update road, the image, the
// table sizes, the firmware) is read from here, looked up by the "Device_Type" of ParGen.xml.
namespace DeviceProfiles {

// The two images a build makes; a generation receives one of them.
enum class Image {
    Configuration,  // bank.bin: compact, the PDO rows and the general block
    DeviceParameter // bank2.bin: 2560 bytes, the parameter block and two tables of 32 entries
};

// How the update reaches the device.
enum class Link { Serial, Ethernet };

struct Profile {
    int deviceType;           // the "Device_Type" text's value, and the editor's list position
    const char *name;         // for people, as the communication editor's list shows it
    int nameText;             // the configurator's string-table entry of that name
    Image image;              // the image the update sends
    Link link;                // the road of the update
    const char *firmwareFile; // the firmware image in MASTER
    const char *updater;      // the update program the configurator starts
    quint16 bootPort;         // the boot loader's TCP port on an Ethernet link, else 0
    int pdoRows;              // data rows of each PDO table the device holds
    bool timingColumns;       // the PDO tables carry TimeOut and On Timer / Timer
};

// Every generation, oldest first.
std::span<const Profile> all();

// The profile of a "Device_Type" value; a value no generation has gets fallback().
const Profile &forDeviceType(qint64 deviceType);
// A "Device_Type" that is missing, unreadable or unknown means this generation.
const Profile &fallback();
bool isKnown(qint64 deviceType);

// The generation that receives this image.
const Profile &forImage(Image image);

// The generation updated over this link.
const Profile &forLink(Link link);

// The most PDO rows any generation holds.
int mostPdoRows();

// The image's file name in a configuration's bin folder.
QString imageFileName(Image image);

} // namespace DeviceProfiles
