/*
 * Builds bank2.bin as a parameter record, a checksum and two PDO tables of fixed size.
 * Create_Bank2 first puts defaults into the record and zeros into the tables, then lays the values
 * of ParGen.xml and the PDO files over them, and Put_Bank2 joins the parts. The order matters,
 * because the load steps write only what the files give and leave the rest as the earlier steps
 * set it.
 */
#include "image/device_param_image.h"

#include "common/image_shape.h"
#include "project/int_text.h"

namespace {

using C = ImageField::Conversion;

// Only the text "1" switches something on; a missing element or another text counts as off.
bool isOne(const ParGenValues &v, int element) {
    return !v.isMissing(ParGen::Index(element)) && v.value(ParGen::Index(element)) == QLatin1String("1");
}

// count is both the index of the next entry and the result, so it cannot pass TableEntries: 40
// rows fill 32 entries and return 32.
template <typename Rows> quint32 putEntries(QByteArray &table, PdoTable which, const Rows &rows) {
    quint32 count = 0;
    for (const PdoRow &r : rows) {
        if (count >= quint32(Bank2Layout::TableEntries))
            break;
        const PdoRowNumbers numbers = pdoRowNumbers(r, which);
        for (const ImageField &f : Bank2Layout::entry(which)) {
            const PdoNumber &n = numbers[f.source];
            ImageFields::write(table, count * Bank2Layout::EntryBytes, f,
                               ImageFields::stored(f, ImageFields::numberOr(f, n.present, n.value)));
        }
        ++count;
    }
    return count;
}

void setCount(QByteArray &param, C which, quint32 count) {
    for (const ImageField &f : Bank2Layout::Dev_Param)
        if (f.conversion == which)
            ImageFields::write(param, 0, f, count);
}

} // namespace

QByteArray DeviceParamImage::Create_Bank2(const ConfigurationFiles &project) {
    Set_Default_Param();
    Clear_PDO_Tables();
    Load_Param_From_ParGen(project.parGen);
    Load_PDO_Tables(project.rpdo, project.tpdo);
    return Put_Bank2();
}

void DeviceParamImage::Set_Default_Param() {
    param.fill('\0', Bank2Layout::ParamBytes);
    for (const ImageField &f : Bank2Layout::Dev_Param)
        ImageFields::write(param, 0, f, f.value);
}

void DeviceParamImage::Clear_PDO_Tables() {
    RPDO_Table.fill('\0', TableEntries * Bank2Layout::EntryBytes);
    TPDO_Table.fill('\0', TableEntries * Bank2Layout::EntryBytes);
}

void DeviceParamImage::Load_Param_From_ParGen(const ParGenFile &parGen) {
    if (parGen.state != ProjectXml::State::Loaded)
        return;
    const ParGenValues &v = parGen.values;
    // Each element on its own: a missing one and an invalid one may fall back differently.
    for (const ImageField &f : Bank2Layout::Dev_Param) {
        if (f.source < 0)
            continue;
        const auto element = ParGen::Index(f.source);
        quint32 value = 0;
        // The switch is asked first: with it off, the field gets its fixed value even if its own
        // element holds a valid number.
        if (f.enabledBy >= 0 && !isOne(v, f.enabledBy))
            value = f.value;
        else if (f.conversion == C::Flag)
            value = isOne(v, element) ? 1u : 0u;
        else
            value = ImageFields::stored(
                f, ImageFields::numberOr(f, !v.isMissing(element), parseIntText(v.value(element))));
        ImageFields::write(param, 0, f, value);
    }
}

void DeviceParamImage::Load_PDO_Tables(const RpdoFile &rpdo, const TpdoFile &tpdo) {
    // putEntries leaves the entries after the last row untouched, so the tables must have been
    // cleared before.
    setCount(param, C::ReceiveRows, putEntries(RPDO_Table, PdoTable::Receive, rpdo.rows));
    setCount(param, C::TransmitRows, putEntries(TPDO_Table, PdoTable::Transmit, tpdo.rows));
}

QByteArray DeviceParamImage::Put_Bank2() const {
    QByteArray buf = param;
    // Pads the record up to the checksum's place. The sum is taken before its own four bytes are
    // appended, so it covers only what stands in front of it and not the tables.
    buf.append(Bank2Layout::ChecksumOffset - buf.size(), '\0');
    const quint32 sum = ImageShape::bank2Checksum(buf);
    buf.append(4, '\0');
    ImageFields::write(buf, 0, Bank2Layout::Checksum, sum);
    buf += RPDO_Table;
    buf += TPDO_Table;
    Q_ASSERT(buf.size() == ImageSize);
    return buf;
}
