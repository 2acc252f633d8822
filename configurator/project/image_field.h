#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

// One field of a device image: where it lies in its record, how wide it is, what it is made from
// and how that value becomes the stored number. The image builders write through these, the
// recovery reads through them and the check asks them what a field holds; nothing else knows an
// offset.
struct ImageField {
    enum class Conversion {
        Constant,     // `value` in every image
        Number,       // the number itself; a wider one keeps its low-order bytes
        BitRate,      // a "CAN_BR" code, stored as its bit rate in bit/s
        Thousandfold, // seconds, stored as milliseconds
        Flag,         // bit `bit` of the field: set when the element's text is exactly "1"
        ReceiveRows,  // how many receive rows the image holds
        TransmitRows, // how many transmit rows
    };

    int offset;       // from the start of the record
    int width;        // bytes, little-endian
    const char *name; // as the device's documents name it; nullptr for a constant without a name
    int source = -1;  // a ParGen::Index, or in a PDO row's record a PdoValue; -1 for none
    Conversion conversion = Conversion::Constant;
    quint32 value = 0;  // a constant's value, else what the field holds before ParGen.xml is read
    qint32 invalid = 0; // the number taken for text that is not integer text
    qint32 missing = 0; // the number taken when the element or attribute is missing
    int bit = 0;        // a Flag's bit
    int enabledBy = -1; // unless this element's text is exactly "1", the field keeps `value`

    bool isConstant() const { return conversion == Conversion::Constant; }
};

namespace ImageFields {

// The bit rate in bit/s of a "CAN_BR" code (1 = 20 kbit/s ... 8 = 1000 kbit/s); any other code
// gives 1000 kbit/s.
quint32 canBitRate(qint32 code);

// What the field stores for this number, before the field keeps its low-order bytes.
quint32 stored(const ImageField &f, qint32 number);
// The number that the field stores as `stored`, or nothing when no number gives it.
std::optional<qint32> number(const ImageField &f, quint32 stored);
// The largest number the field holds as it is; nothing when every number has a meaning there.
std::optional<qint64> largest(const ImageField &f);
// The number a builder stores: the element's or attribute's, else the field's own fallback.
qint32 numberOr(const ImageField &f, bool present, std::optional<qint32> value);

// The field's value in the record that begins at `at`; a Flag gives its bit.
quint32 read(const QByteArray &image, qsizetype at, const ImageField &f);
// Writes the field's low-order bytes (a Flag only its bit) into the record that begins at `at`.
void write(QByteArray &image, qsizetype at, const ImageField &f, quint32 value);

// The first field of that name, or nullptr.
const ImageField *named(std::span<const ImageField> fields, const char *name);
// The bytes of the record that no field covers (they are zero in every image).
QList<int> uncovered(std::span<const ImageField> fields, int recordBytes);
// "Node_Id at 156" or "offset 12", for messages.
QString describe(const ImageField &f);

} // namespace ImageFields

// What each field of a PDO row's record is made from.
namespace PdoValue {
enum { CobId, Dimension, Time, Count };
}
