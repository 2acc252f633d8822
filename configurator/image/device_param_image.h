#pragma once

#include "project/configuration_files.h"

#include <QByteArray>
#include <array>

// bank2.bin: a 2048-byte parameter block ending in its byte sum, then 32 receive and 32 transmit
// PDO entries of 8 bytes. Fields that the project files never change are written as constants by
// Put_Bank2.
struct Dev_Param {
    quint32 Can_Bit_Rate = 0;
    std::array<quint8, 4> Ip_Address{};
    std::array<quint8, 4> Subnet_Mask{};
    std::array<quint8, 4> Gateway{};
    quint16 Data_Port = 0;
    quint16 Data_Port_Copy = 0;
    quint32 Node_Id = 0;
    quint32 Start_Flags = 0;
    quint32 Net_Start_Delay_Ms = 0;
    quint32 Sdo_Timeout = 0;
    quint32 Rpdo_Count = 0;
    quint32 Tpdo_Count = 0;
    quint32 Rpdo_Table_Pos = 0;
    quint32 Tpdo_Table_Pos = 0;
    quint32 Eth_Protocol = 0;
};

// The bit rate in bit/s of a "CAN_BR" code (1 = 20 kbit/s ... 8 = 1000 kbit/s); any other code
// gives 1000 kbit/s.
quint32 canBitRate(qint32 code);

struct PDO_Entry {
    quint32 Time_Value = 0;
    quint16 Cob_Id = 0;
    quint8 Data_Length = 0;
    quint8 Spare = 0;
};

class DeviceParamImage {
public:
    static constexpr int TableEntries = 32;
    static constexpr int ImageSize = 2560;
    static constexpr int ChecksumOffset = 2044;

    Dev_Param param;
    std::array<PDO_Entry, TableEntries> RPDO_Table{};
    std::array<PDO_Entry, TableEntries> TPDO_Table{};

    // Every step in order; nothing reports an error: bad values take their fallbacks. A file
    // that cannot be read leaves what the earlier steps set.
    QByteArray Create_Bank2(const ConfigurationFiles &project);

    void Set_Default_Param();
    void Clear_PDO_Tables();
    void Load_Param_From_ParGen(const ParGenFile &parGen);
    // Rows past the 32nd are left out; the counts say how many entries the tables hold.
    void Load_PDO_Tables(const RpdoFile &rpdo, const TpdoFile &tpdo);
    QByteArray Put_Bank2() const;
};
