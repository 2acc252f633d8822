/*
 * Turns the project files into the fixed 2560-byte image of bank2.bin. Create_Bank2 first sets
 * defaults and empties the tables, then lets ParGen.xml and the PDO files overwrite them, and at
 * last writes everything out in layout order. The steps share param and the two tables, so their
 * order counts: a later step relies on what an earlier one left. The recovery code reads the same
 * offsets back, so a change of layout has to be made in both places.
 */
#include "image/device_param_image.h"

#include "image/le_writer.h"
#include "project/int_text.h"

namespace {

// Writes 8 bytes per entry, unused ones included, so a table is 32 * 8 = 256 bytes whatever its
// count.
void putEntries(LeWriter &w, const std::array<PDO_Entry, DeviceParamImage::TableEntries> &table) {
    for (const PDO_Entry &e : table) {
        w.u32(e.Time_Value);
        w.u16(e.Cob_Id);
        w.u8(e.Data_Length);
        w.u8(e.Spare);
    }
}

} // namespace

quint32 canBitRate(qint32 code) {
    switch (code) {
    case 1:
        return 20000;
    case 2:
        return 50000;
    case 3:
        return 100000;
    case 4:
        return 125000;
    case 5:
        return 250000;
    case 6:
        return 500000;
    case 7:
        return 800000;
    default:
        return 1000000;
    }
}


QByteArray DeviceParamImage::Create_Bank2(const ConfigurationFiles &project) {
    Set_Default_Param();
    Clear_PDO_Tables();
    Load_Param_From_ParGen(project.parGen);
    Load_PDO_Tables(project.rpdo, project.tpdo);
    return Put_Bank2();
}

// These values survive only when ParGen.xml is not loaded. A loaded file with missing elements
// gets other fallbacks from Load_Param_From_ParGen, for example 1000000 instead of 250000 bit/s, a
// last IP byte of 5 instead of 10 and port 10001 instead of 0.
void DeviceParamImage::Set_Default_Param() {
    param = Dev_Param{};
    param.Can_Bit_Rate = 250000;
    param.Ip_Address = {192, 168, 0, 10};
    param.Subnet_Mask = {255, 255, 255, 0};
    param.Gateway = {255, 255, 255, 255};
    param.Data_Port = 0;
    param.Data_Port_Copy = 0;
    param.Node_Id = 10;
    param.Start_Flags = 0;
    param.Net_Start_Delay_Ms = 0;
    param.Sdo_Timeout = 10000;
    param.Rpdo_Count = 0;
    param.Tpdo_Count = 0;
    param.Rpdo_Table_Pos = 0x68800;
    param.Tpdo_Table_Pos = 0x68900;
    param.Eth_Protocol = 0;
}

// Load_PDO_Tables writes only the entries it has rows for and leaves Spare alone in the receive
// table, so rows of an earlier build would stay in the image without this.
void DeviceParamImage::Clear_PDO_Tables() {
    RPDO_Table.fill(PDO_Entry{});
    TPDO_Table.fill(PDO_Entry{});
}

void DeviceParamImage::Load_Param_From_ParGen(const ParGenFile &parGen) {
    if (parGen.state != ProjectXml::State::Loaded)
        return;
    const ParGenValues &v = parGen.values;
    // Each element on its own: a missing one and an invalid one may fall back differently.
    auto number = [&](ParGen::Index i, qint32 invalid, qint32 missing) -> qint32 {
        return v.isMissing(i) ? missing : intTextOr(v.value(i), invalid);
    };
    // Compares the text, not a number: "01" counts as off.
    auto isOne = [&](ParGen::Index i) { return !v.isMissing(i) && v.value(i) == QLatin1String("1"); };

    param.Node_Id = quint32(number(ParGen::CAN_ID, 10, 10));
    // A missing code and an unreadable one both end at 1000000 bit/s, the latter by way of code 8.
    param.Can_Bit_Rate =
        v.isMissing(ParGen::CAN_BR) ? 1000000 : canBitRate(intTextOr(v.value(ParGen::CAN_BR), 8));
    param.Start_Flags = 0;
    if (isOne(ParGen::CAN_Start))
        param.Start_Flags |= 1u;
    if (isOne(ParGen::CAN_NetStart))
        param.Start_Flags |= 2u;
    // 32-bit arithmetic as the device's tools use: an out-of-range delay wraps.
    const auto delay =
        v.isMissing(ParGen::CAN_NS_Delay) ? std::nullopt : parseIntText(v.value(ParGen::CAN_NS_Delay));
    // The element is in seconds, the field in milliseconds: 5 gives 5000, and 4294968 wraps to
    // 704. Missing or invalid text gives 10000.
    param.Net_Start_Delay_Ms = delay ? quint32(*delay) * 1000u : 10000u;
    param.Sdo_Timeout = quint32(number(ParGen::CAN_TO, 10000, 10000));

    const qint32 ip[4] = {192, 168, 0, 5};
    const qint32 gat[4] = {192, 168, 0, 1};
    for (int k = 0; k < 4; ++k) {
        // Each byte keeps only the low 8 bits of its number, so 300 becomes 44.
        param.Ip_Address[k] = quint8(number(ParGen::Index(ParGen::ETH_IP1 + k), ip[k], ip[k]));
        param.Gateway[k] = quint8(number(ParGen::Index(ParGen::ETH_GAT1 + k), gat[k], gat[k]));
    }
    for (int k = 0; k < 3; ++k)
        param.Subnet_Mask[k] = quint8(number(ParGen::Index(ParGen::ETH_SM1 + k), 255, 255));
    // The last mask byte stands apart because its two fallbacks differ: 255 for invalid text, 0
    // for a missing element.
    param.Subnet_Mask[3] = quint8(number(ParGen::ETH_SM4, 255, 0));
    // Four bytes of 255 mean that no gateway is used; this replaces whatever addresses were just
    // read.
    if (!isOne(ParGen::EN_GAT))
        param.Gateway = {255, 255, 255, 255};
    param.Data_Port = quint16(number(ParGen::ETH_Port, 10001, 10001));
    param.Data_Port_Copy = param.Data_Port;
    param.Eth_Protocol = quint32(number(ParGen::ETH_Proto, 0, 0));
}

void DeviceParamImage::Load_PDO_Tables(const RpdoFile &rpdo, const TpdoFile &tpdo) {
    auto value = [](bool present, const QString &text, qint32 fallback) {
        return present ? intTextOr(text, fallback) : fallback;
    };
    param.Rpdo_Count = 0;
    for (const RpdoRow &r : rpdo.rows) {
        // The count is also the index of the next free entry, so it must be tested before the
        // table is accessed.
        if (param.Rpdo_Count >= TableEntries)
            break;
        PDO_Entry &e = RPDO_Table[param.Rpdo_Count];
        e.Cob_Id = quint16(value(r.hasCobId, r.cobId, 385));
        e.Data_Length = quint8(value(r.hasDimension, r.dimension, 8));
        e.Time_Value = quint32(value(r.hasTimeOut, r.timeOut, 0));
        ++param.Rpdo_Count;
    }
    param.Tpdo_Count = 0;
    for (const TpdoRow &r : tpdo.rows) {
        if (param.Tpdo_Count >= TableEntries)
            break;
        PDO_Entry &e = TPDO_Table[param.Tpdo_Count];
        e.Cob_Id = quint16(value(r.hasCobId, r.cobId, 513));
        e.Data_Length = quint8(value(r.hasDimension, r.dimension, 8));
        e.Spare = 0;
        const bool onTimer = r.hasOnTimer && PdoFiles::isOnTimer(r.onTimer);
        // With the timer off the stored time is 0 even if the row holds a Timer value, so the
        // image itself does not keep that value.
        e.Time_Value = onTimer ? quint32(value(r.hasTimer, r.timer, 0)) : 0u;
        ++param.Tpdo_Count;
    }
}

QByteArray DeviceParamImage::Put_Bank2() const {
    QByteArray buf;
    buf.reserve(ImageSize);
    LeWriter w(&buf);
    const Dev_Param &p = param;
    auto bytes4 = [&](const std::array<quint8, 4> &a) {
        for (quint8 b : a)
            w.u8(b);
    };
    auto words = [&](int count, quint32 v) {
        for (int i = 0; i < count; ++i)
            w.u32(v);
    };

    w.u32(p.Can_Bit_Rate); // 0
    w.u32(0);
    w.u32(0);
    w.u32(9600); // 12
    w.u16(8);
    w.u16(0);
    words(5, 0);
    bytes4(p.Ip_Address); // 40
    bytes4(p.Subnet_Mask);
    bytes4(p.Gateway);
    w.u16(10000); // 52
    w.u16(p.Data_Port);
    w.u16(p.Data_Port_Copy);
    w.u16(0);
    w.u32(9600); // 60
    w.u16(8);
    w.u16(0);
    words(3, 0);
    for (int i = 0; i < 16 + 4 + 4; ++i) // 80
        w.u8(0);
    w.u16(0); // 104
    w.u16(0);
    words(5, 0);
    for (int i = 0; i < 4; ++i) // 128
        w.u8(0);
    words(6, 0);
    w.u32(p.Node_Id); // 156
    w.u32(p.Start_Flags);
    w.u32(p.Net_Start_Delay_Ms);
    w.u32(p.Sdo_Timeout);
    w.u32(1); // 172
    w.u32(2);
    w.u32(3);
    words(3, 0);
    w.u32(p.Rpdo_Count); // 196
    w.u32(0);
    w.u32(p.Tpdo_Count);
    words(8, 0);
    w.u32(p.Rpdo_Table_Pos); // 240
    w.u32(0);
    w.u32(p.Tpdo_Table_Pos);
    words(3, 0);
    w.u32(p.Eth_Protocol); // 264
    Q_ASSERT(w.pos() == 268);

    // The zeros fill the block up to the checksum at 2044. The sum is taken before its own 4 bytes
    // and the PDO tables are written, so it covers neither; those 4 bytes bring the block to 2048,
    // where the receive table starts.
    w.zeros(ChecksumOffset - 268);
    const quint32 sum = w.sum();
    w.zeros(4);
    LeWriter::putU32At(&buf, ChecksumOffset, sum);
    putEntries(w, RPDO_Table);
    putEntries(w, TPDO_Table);
    Q_ASSERT(buf.size() == ImageSize);
    return buf;
}
