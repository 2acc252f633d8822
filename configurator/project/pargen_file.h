#pragma once

#include "common/device_profile.h"
#include "project/project_xml.h"

#include <QString>
#include <QStringList>
#include <array>

// The 22 elements of ParGen.xml, in file order.
namespace ParGen {
enum Index {
    Device_Type,
    CAN_ID,
    CAN_BR,
    CAN_Start,
    CAN_NetStart,
    CAN_NS_Delay,
    CAN_TO,
    ETH_IP1,
    ETH_IP2,
    ETH_IP3,
    ETH_IP4,
    ETH_SM1,
    ETH_SM2,
    ETH_SM3,
    ETH_SM4,
    ETH_GAT1,
    ETH_GAT2,
    ETH_GAT3,
    ETH_GAT4,
    EN_GAT,
    ETH_Port,
    ETH_Proto,
    Count
};

// Element names in file order.
const std::array<QString, Count> &names();
// What the communication settings editor shows for a missing element (and for a missing file).
const std::array<QString, Count> &editorDefaults();
// The index of an element name, or -1.
int indexOf(QStringView name);
// The items of the editor's lists of "CAN_BR" (position 1 to 8 in the file) and "ETH_Proto".
const QStringList &baudRateNames();
const QStringList &protocolNames();

} // namespace ParGen

// The texts of ParGen.xml exactly as stored; a missing element has missing[i] set and empty text.
struct ParGenValues {
    std::array<QString, ParGen::Count> text;
    std::array<bool, ParGen::Count> missing{};

    // Every element present with the editor's default.
    static ParGenValues defaults();

    QString value(ParGen::Index i) const { return text[i]; }
    bool isMissing(ParGen::Index i) const { return missing[i]; }
    // The text, or the editor's default when the element is missing.
    QString valueOrDefault(ParGen::Index i) const;
    void set(ParGen::Index i, const QString &value) {
        text[i] = value;
        missing[i] = false;
    }
};

struct ParGenFile {
    ProjectXml::State state = ProjectXml::State::Missing;
    QString error;    // when Failed
    QString rootName; // the name of the root element read
    ParGenValues values;

    // "Device_Type" as integer text; the fallback generation's for a file that is missing or
    // unreadable, a missing element or text that is not integer text.
    int deviceType() const;
    const DeviceProfiles::Profile &profile() const { return DeviceProfiles::forDeviceType(deviceType()); }
};

// The one reading of a "Device_Type" text, for a file's or an editor's.
int deviceTypeValue(const QString &text);
inline const DeviceProfiles::Profile &profileOfDeviceType(const QString &text) {
    return DeviceProfiles::forDeviceType(deviceTypeValue(text));
}

// Missing file: state Missing and every element marked missing.
ParGenFile readParGen(const QString &path);
ParGenFile parseParGen(const QByteArray &bytes);
// Writes all 22 elements in order (a missing one with its editor default).
bool writeParGen(const QString &path, const ParGenValues &values, QString *error = nullptr);
QByteArray composeParGen(const ParGenValues &values, QString *error = nullptr);

// "Device_Type" of the file at path.
int readDeviceType(const QString &path);
