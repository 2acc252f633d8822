#pragma once

#include "project/bank2_layout.h"
#include "project/configuration_files.h"

#include <QByteArray>

// bank2.bin, laid out as Bank2Layout describes it. The record and the tables are kept as the
// image holds them, so what a build sets is exactly what the file gets.
class DeviceParamImage {
public:
    static constexpr int TableEntries = Bank2Layout::TableEntries;
    static constexpr int ImageSize = Bank2Layout::ImageSize;
    static constexpr int ChecksumOffset = Bank2Layout::ChecksumOffset;

    QByteArray param = QByteArray(Bank2Layout::ParamBytes, '\0');                     // Dev_Param
    QByteArray RPDO_Table = QByteArray(TableEntries * Bank2Layout::EntryBytes, '\0'); // PDO_Entry x 32
    QByteArray TPDO_Table = QByteArray(TableEntries * Bank2Layout::EntryBytes, '\0');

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
