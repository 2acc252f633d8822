#pragma once

#include "common/device_profile.h"
#include "project/project_xml.h"

#include <QString>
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

// The general block of bank.bin: the elements it holds, in its order, with the width of each
// field in bytes. The image builder writes it, the check asks that each element is there as a
// number that fits, and the recovery reads it back, all from this table.
struct BankField {
    Index element;
    int width;
    // The largest number the field holds.
    constexpr qint64 max() const { return (qint64(1) << (8 * width)) - 1; }
};
inline constexpr BankField bankGeneralBlock[] = {
    {CAN_ID, 1},  {CAN_BR, 1},  {CAN_Start, 1}, {CAN_NetStart, 1}, {CAN_NS_Delay, 2}, {CAN_TO, 2},
    {ETH_IP1, 1}, {ETH_IP2, 1}, {ETH_IP3, 1},   {ETH_IP4, 1},      {ETH_SM1, 1},      {ETH_SM2, 1},
    {ETH_SM3, 1}, {ETH_SM4, 1}, {ETH_Port, 2},  {ETH_Proto, 1}};
// The bytes of those fields; the block then ends with the two tables' row counts, a byte each.
constexpr int bankFieldBytes() {
    int bytes = 0;
    for (const BankField &f : bankGeneralBlock)
        bytes += f.width;
    return bytes;
}
// The field of bank.bin's general block that holds the element, or nullptr.
constexpr const BankField *bankField(int element) {
    for (const BankField &f : bankGeneralBlock)
        if (f.element == element)
            return &f;
    return nullptr;
}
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
