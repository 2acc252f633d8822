/*
 * Turns a device's data sheet into rows for one of the converter's PDO tables. readNodePdos walks
 * the communication and mapping objects of one direction, with Reader fetching each number from
 * the full or the compact form, and returns the PDOs with their outcomes and errors.
 * importNodePdos then merges them into the table's cells by Cob-ID value. Errors are collected,
 * and those of single PDOs are also listed in pdoErrors, so that a partial import can leave out
 * just these PDOs. If an error remains, the table comes back as it was.
 */
#include "project/pdo_import.h"

#include "project/configuration_limits.h"
#include "project/int_text.h"
#include "project/pdo_files.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

namespace {

// The parts of the 32-bit Cob-ID entry in a communication object. Bit 30 is in none of these
// masks, so it neither gets a PDO refused nor reaches its row.
constexpr quint32 kSwitchedOff = 0x80000000u;
constexpr quint32 kExtendedFrame = 0x20000000u;
constexpr quint32 kIdentifier = 0x7FFu;
constexpr quint32 kReservedBits = 0x1FFFF800u; // bits 11 to 28
// As many entries as a CAN frame has data bits.
constexpr int kMaxMapped = 64;
// One for each index from 0x1400 to 0x15FF, or from 0x1800 to 0x19FF.
constexpr int kMaxPdos = 512;
// Long enough to tell PDOs and devices apart, short enough for the editor's column.
constexpr int kMnemonicLength = 40;

struct Direction {
    int communication; // first communication object
    int mapping;       // first mapping object
    const char *prefix;
};

bool isCommunicationObject(int index) {
    // The mask drops the lower nine bits, so 0x1800 to 0x19FF all give 0x1800, while the mapping
    // object 0x1A00 gives 0x1A00 and does not match.
    return (index & 0xFE00) == 0x1400 || (index & 0xFE00) == 0x1800;
}

// The directions cross over: what the converter receives is what the device sends, so the receive
// table is filled from the device's TPDOs.
Direction direction(PdoTable into) {
    return into == PdoTable::Receive ? Direction{0x1800, 0x1A00, "TPDO"} : Direction{0x1400, 0x1600, "RPDO"};
}

QString productName(const DataSheet &sheet) {
    const DataSheet::Value *v = sheet.value(QStringLiteral("DeviceInfo"), QStringLiteral("ProductName"));
    QString name = v ? v->text.simplified() : QString();
    // The size test keeps a single quotation mark from counting as both the opening and the
    // closing one.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2).trimmed();
    return name;
}

QString mnemonicFor(const QString &product, const QString &pdo) {
    if (product.isEmpty())
        return pdo;
    // For "TPDO1" the room is 40 - 5 - 1 = 34. A longer product name is cut to 33 characters plus
    // the ellipsis, so name, blank and PDO together stay within 40. Trimming avoids a blank before
    // the ellipsis.
    const int room = kMnemonicLength - int(pdo.size()) - 1;
    QString shown = product;
    if (shown.size() > room)
        shown = shown.left(room - 1).trimmed() + QChar(0x2026);
    return shown + QLatin1Char(' ') + pdo;
}

// An empty ParameterValue counts as absent and gives way to DefaultValue. The pointer returned
// leads into the section's own keys, so it is valid only as long as the sheet is.
const DataSheet::Value *ownValue(const DataSheet::Section &s) {
    auto v = s.keys.constFind(QStringLiteral("parametervalue"));
    if (v == s.keys.cend() || v->text.isEmpty())
        v = s.keys.constFind(QStringLiteral("defaultvalue"));
    return v == s.keys.cend() || v->text.isEmpty() ? nullptr : &*v;
}

// An object's value: a DCF's ParameterValue before the EDS's DefaultValue. An object stored
// compactly (CompactSubObj=N, no sub-index sections) has N as sub-index 0, and its sub-indices 1
// to N take their value from [IIIIValue], else the object's own.
class Reader {
public:
    // The sheet and the list are held by reference and must outlive the reader. readNodePdos goes
    // on writing to the same list, so errors from both stand in the order they were found.
    Reader(const DataSheet &sheet, std::optional<int> nodeId, NodePdoList &out)
        : m_sheet(sheet), m_nodeId(nodeId), m_out(out) {}

    // The number at index/sub-index; an error names the pdo and the line.
    std::optional<quint32> number(int index, int subIndex, const QString &pdo, const char *what,
                                  bool *usesNodeId = nullptr) {
        // A section of its own for the sub-index comes first; the compact form is consulted only
        // when there is none.
        const DataSheet::Section *s = m_sheet.object(index, subIndex);
        // The whole name is put in upper case and the sub-index is in hex: entry 10 of object
        // 0x1A00 shows as [1A00SUBA].
        const QString name =
            QStringLiteral("[%1sub%2]").arg(index, 4, 16, QLatin1Char('0')).arg(subIndex, 0, 16).toUpper();
        auto fail = [&](int line, const QString &why) -> std::optional<quint32> {
            m_out.errors << m_sheet.at(line, QStringLiteral("%1: %2 %3").arg(pdo, QLatin1String(what), why));
            return std::nullopt;
        };
        const DataSheet::Value *v = nullptr;
        DataSheet::Value count;
        if (s) {
            v = ownValue(*s);
            if (!v)
                return fail(s->line, name + QStringLiteral(" has no value"));
        } else if (const Compact *c = compact(index, pdo)) {
            // compact() reported the fault when it first read the object, so the sub-indices that
            // follow fail without another message.
            if (!c->valid)
                return std::nullopt;
            if (subIndex == 0) {
                count = c->count;
                v = &count;
            } else if (subIndex > c->count.text.toInt()) {
                return fail(0, name + QStringLiteral(" is not described"));
            } else {
                // An entry in [IIIIValue] comes before the object's own value. The result is null
                // when there is neither.
                v = c->values.value(subIndex, c->fallback);
                if (!v)
                    return fail(c->line,
                                QStringLiteral("%1 of [%2] (CompactSubObj) has no value, in [%2Value] "
                                               "or the object's own")
                                    .arg(subIndex)
                                    .arg(hex4(index)));
            }
        } else {
            return fail(0, name + QStringLiteral(" is not described"));
        }
        bool usesNode = false;
        QString why;
        const auto n = dataSheetNumber(v->text, m_nodeId, &usesNode, &why);
        if (!n) {
            m_out.errors << m_sheet.at(v->line,
                                       QStringLiteral("%1: %2 %3").arg(pdo, QLatin1String(what), why));
            return std::nullopt;
        }
        // A PDO switched off is skipped whatever the node: its Cob-ID needs no node ID.
        if (usesNode && !m_nodeId && subIndex == 1 && isCommunicationObject(index) && (*n & kSwitchedOff) &&
            *n <= ~quint32(ConfigurationLimits::NodeIdMax)) {
            if (usesNodeId)
                *usesNodeId = true;
            return n;
        }
        // Adds no error here: readNodePdos turns nodeIdNeeded into a single one at the end, at the
        // line remembered from the first case. The caller just gets no number and leaves the PDO
        // out.
        if (usesNode && !m_nodeId) {
            // One reason for the whole sheet, not one per PDO: the remedy is the same.
            if (!m_out.nodeIdNeeded)
                m_firstNodeIdLine = v->line;
            m_out.nodeIdNeeded = true;
            return std::nullopt;
        }
        if (usesNodeId)
            *usesNodeId = usesNode;
        return n;
    }

    int firstNodeIdLine() const { return m_firstNodeIdLine; }

private:
    struct Compact {
        // Set last, once all checks have passed, so each early return leaves it false.
        bool valid = false;
        int line = 0;           // of the object's heading
        DataSheet::Value count; // sub-index 0, as a decimal text
        // May be null; that becomes an error only when a sub-index without an entry in [IIIIValue]
        // is asked for.
        const DataSheet::Value *fallback = nullptr;
        QHash<int, const DataSheet::Value *> values; // from [IIIIValue]
    };

    static QString hex4(int index) {
        return QStringLiteral("%1").arg(index, 4, 16, QLatin1Char('0')).toUpper();
    }

    // The compact form of the object, read and checked once; null when it is not compact.
    const Compact *compact(int index, const QString &pdo) {
        if (const auto it = m_compact.constFind(index); it != m_compact.cend())
            return &*it;
        const DataSheet::Section *object = m_sheet.object(index);
        if (!object)
            return nullptr;
        const auto key = object->keys.constFind(QStringLiteral("compactsubobj"));
        if (key == object->keys.cend() || key->text.isEmpty())
            return nullptr;
        // The entry is made before the checks, so a faulty object is remembered too and reports
        // its fault once. The reference, and the pointer returned, hold only until another object
        // is inserted, because a QHash may move its entries.
        Compact &c = m_compact[index];
        c.line = object->line;
        auto fail = [&](int line, const QString &why) {
            m_out.errors << m_sheet.at(line, pdo + QStringLiteral(": ") + why);
            return &c;
        };
        const auto n = dataSheetNumber(key->text, std::nullopt, nullptr, nullptr);
        if (!n || *n < 1 || *n > 254)
            return fail(key->line, QStringLiteral("CompactSubObj \"%1\" of [%2] is not a count from 1 to 254")
                                       .arg(key->text, hex4(index)));
        // Written anew in decimal because number() reads it with toInt(), which accepts no 0x
        // prefix.
        c.count = DataSheet::Value{QString::number(*n), key->line};
        c.fallback = ownValue(*object);
        const QString valuesName = hex4(index) + QStringLiteral("Value");
        if (const DataSheet::Section *values = m_sheet.section(valuesName)) {
            const DataSheet::Value *declared = nullptr;
            for (auto it = values->keys.cbegin(); it != values->keys.cend(); ++it) {
                // NrOfEntries is no sub-index. It is set aside and compared after the loop, when
                // the number of entries is known.
                if (it.key() == QLatin1String("nrofentries")) {
                    declared = &*it;
                    continue;
                }
                const auto sub = dataSheetNumber(it.key(), std::nullopt, nullptr, nullptr);
                if (!sub || *sub < 1 || *sub > *n)
                    return fail(it->line, QStringLiteral("[%1] names sub-index \"%2\"; [%3] has 1 to %4")
                                              .arg(valuesName, it.key(), hex4(index))
                                              .arg(*n));
                // Different keys may spell the same number, so a repeat shows only after the
                // conversion.
                if (c.values.contains(int(*sub)))
                    return fail(it->line,
                                QStringLiteral("[%1] gives sub-index %2 twice").arg(valuesName).arg(*sub));
                // Keeps a pointer into the sheet rather than a copy, so that the line number is at
                // hand for later messages.
                c.values.insert(int(*sub), &*it);
            }
            if (declared) {
                const auto entries = dataSheetNumber(declared->text, std::nullopt, nullptr, nullptr);
                // Counts the entries given, not the highest sub-index: entries for sub-indices 1
                // and 4 go with NrOfEntries=2.
                if (!entries || *entries != quint32(c.values.size()))
                    return fail(declared->line, QStringLiteral("[%1] declares NrOfEntries=%2 and gives %3")
                                                    .arg(valuesName, declared->text)
                                                    .arg(c.values.size()));
            }
        }
        c.valid = true;
        return &c;
    }

    const DataSheet &m_sheet;
    std::optional<int> m_nodeId;
    NodePdoList &m_out;
    QHash<int, Compact> m_compact;
    int m_firstNodeIdLine = 0;
};

// The PDOs that CompactPDO implies: NrOfTXPDO or NrOfRXPDO of them, 0 when CompactPDO is absent or 0.
int impliedPdos(const DataSheet &sheet, PdoTable into, QStringList &errors) {
    // A key that is absent or empty counts as 0. A faulty one adds an error and gives no number,
    // which callers below treat like 0.
    auto number = [&](const char *key) -> std::optional<quint32> {
        const DataSheet::Value *v = sheet.value(QStringLiteral("DeviceInfo"), QLatin1String(key));
        if (!v || v->text.isEmpty())
            return 0;
        QString why;
        const auto n = dataSheetNumber(v->text, std::nullopt, nullptr, &why);
        if (!n || *n > kMaxPdos) {
            errors << sheet.at(v->line, QStringLiteral("%1: %2").arg(
                                            QLatin1String(key),
                                            n ? QStringLiteral("more than %1 PDOs").arg(kMaxPdos) : why));
            return std::nullopt;
        }
        return n;
    };
    // Only zero or not zero matters here, not which bits are set.
    const auto bits = number("CompactPDO");
    if (!bits || *bits == 0)
        return 0;
    return int(number(into == PdoTable::Receive ? "NrOfTXPDO" : "NrOfRXPDO").value_or(0));
}

// The line of a sub-index's section, else of its object's heading (a compact object).
int lineOf(const DataSheet &sheet, int index, int subIndex) {
    if (const DataSheet::Section *s = sheet.object(index, subIndex))
        return s->line;
    const DataSheet::Section *object = sheet.object(index);
    return object ? object->line : 0;
}

} // namespace

// No result has two meanings: without an error the sheet names no node ID, with an error it names
// one that cannot be used.
std::optional<int> commissionedNodeId(const DataSheet &sheet, QString *error, QString *warning) {
    const DataSheet::Value *v = sheet.value(QStringLiteral("DeviceComissioning"), QStringLiteral("NodeID"));
    if (!v) {
        v = sheet.value(QStringLiteral("DeviceCommissioning"), QStringLiteral("NodeID"));
        if (v && warning)
            *warning = sheet.at(v->line, QStringLiteral("NodeID read from [DeviceCommissioning]; CiA 306 "
                                                        "spells the section [DeviceComissioning]"));
    }
    if (!v || v->text.isEmpty())
        return std::nullopt;
    QString why;
    bool usesNode = false;
    const auto n = dataSheetNumber(v->text, std::nullopt, &usesNode, &why);
    // $NODEID is refused here, as the node ID cannot be defined by itself.
    if (!n || usesNode || *n < ConfigurationLimits::NodeIdMin || *n > ConfigurationLimits::NodeIdMax) {
        if (error)
            *error = sheet.at(v->line,
                              QStringLiteral("NodeID \"%1\" is not a node ID from 1 to 127").arg(v->text));
        return std::nullopt;
    }
    return int(*n);
}

NodePdoList readNodePdos(const DataSheet &sheet, PdoTable into, std::optional<int> nodeId) {
    NodePdoList out;
    // Remembers whether the node ID came from the caller, since nodeId may be replaced by the
    // sheet's below. The sheet's is looked up only when the caller gave none.
    const std::optional<int> given = nodeId;
    if (!nodeId) {
        QString error;
        QString warning;
        nodeId = commissionedNodeId(sheet, &error, &warning);
        if (!error.isEmpty())
            out.errors << error;
        if (!warning.isEmpty())
            out.warnings << warning;
    }
    const Direction d = direction(into);
    const QString product = productName(sheet);
    Reader reader(sheet, nodeId, out);
    // Errors added up to this point belong to no single PDO. They do not get into pdoErrors, so
    // they stop a partial import as well.
    const int implied = impliedPdos(sheet, into, out.errors);
    // Goes through all the numbers instead of stopping at the first gap, because a sheet may
    // describe 0x1800 and 0x1805 and nothing between.
    for (int n = 0; n < kMaxPdos; ++n) {
        // What this PDO adds to the errors keeps only this PDO out.
        const qsizetype errorsBefore = out.errors.size();
        // Runs at each way out of the loop body, the continue statements included, and copies the
        // errors added since errorsBefore.
        auto faultsOfThisPdo = qScopeGuard([&] { out.pdoErrors << out.errors.mid(errorsBefore); });
        NodePdo pdo;
        pdo.name = QLatin1String(d.prefix) + QString::number(n + 1);
        pdo.mnemonic = mnemonicFor(product, pdo.name);
        if (!sheet.describes(d.communication + n)) {
            // With NrOfTXPDO=4 and only 0x1800 described, TPDO2 to TPDO4 are listed as implied.
            // Beyond that number an object that is not described leaves no trace.
            if (n < implied) {
                pdo.outcome = NodePdo::Implied;
                out.pdos << pdo;
            }
            continue;
        }
        bool cobUsesNodeId = false;
        const auto cob = reader.number(d.communication + n, 1, pdo.name, "Cob-ID", &cobUsesNodeId);
        if (!cob)
            continue;
        // Tells a caller who gave a node ID that this Cob-ID does not depend on it. A node ID
        // taken from the sheet draws no note.
        if (given && !cobUsesNodeId)
            pdo.note = QStringLiteral("a fixed Cob-ID: node ID %1 not applied").arg(*given);
        // Comes before the tests of the other bits and of the mapping, so a PDO that is switched
        // off is skipped even if its identifier would be refused or its mapping is faulty.
        if (*cob & kSwitchedOff) {
            pdo.outcome = NodePdo::SwitchedOff;
            out.pdos << pdo;
            continue;
        }
        // Keeps the lower 11 bits: 0x40000181 gives 0x181. A set bit from 11 to 29 gets the PDO
        // refused below, so no identifier is shortened unnoticed.
        pdo.cobId = *cob & kIdentifier;
        QString refused;
        if (*cob & kExtendedFrame)
            refused = QStringLiteral("a 29-bit identifier (bit 29 of Cob-ID 0x%1)").arg(*cob, 0, 16);
        else if (*cob & kReservedBits)
            refused = QStringLiteral("bits 11 to 28 of Cob-ID 0x%1 are set").arg(*cob, 0, 16);
        if (!refused.isEmpty()) {
            out.errors << sheet.at(lineOf(sheet, d.communication + n, 1),
                                   pdo.name + QStringLiteral(": cannot be imported: ") + refused);
            continue;
        }

        // Both objects of a PDO have the same offset: TPDO3 has n = 2 and uses 0x1802 and 0x1A02.
        const int mapping = d.mapping + n;
        if (!sheet.describes(mapping)) {
            pdo.outcome = NodePdo::MapsNothing;
            out.pdos << pdo;
            continue;
        }
        const auto count = reader.number(mapping, 0, pdo.name, "mapping count");
        if (!count)
            continue;
        // Must come before the loop over the entries, which runs as far as this count.
        if (*count > kMaxMapped) {
            out.errors << sheet.at(lineOf(sheet, mapping, 0),
                                   QStringLiteral("%1: maps %2 entries; at most %3 are possible")
                                       .arg(pdo.name)
                                       .arg(*count)
                                       .arg(kMaxMapped));
            continue;
        }
        if (*count == 0) {
            pdo.outcome = NodePdo::MapsNothing;
            out.pdos << pdo;
            continue;
        }
        // The sum is in bits and is rounded up to whole bytes below: entries of 8 and 4 bits give
        // (12 + 7) / 8 = 2 bytes. With at most 64 entries of at most 255 bits it cannot overflow.
        quint32 bits = 0;
        bool complete = true;
        for (int s = 1; s <= int(*count); ++s) {
            const auto entry = reader.number(mapping, s, pdo.name, "mapping entry");
            if (!entry) {
                complete = false;
                // Goes on to the next entry, so that all faulty entries of the PDO are reported in
                // one go.
                continue;
            }
            // The low byte of a mapping entry is the length in bits: 0x60410010 maps 0x10 = 16
            // bits of object 0x6041.
            bits += *entry & 0xFFu;
        }
        if (!complete)
            continue;
        // A length the converter cannot carry becomes a row all the same: the row rules refuse it
        // in the editors' words.
        pdo.dimension = int((bits + 7) / 8);
        out.pdos << pdo;
    }
    // Added in front only after the loop, as the guard counts on the positions in the list. It is
    // not in pdoErrors, so a partial import is refused too while a node ID is needed.
    if (out.nodeIdNeeded)
        out.errors.prepend(
            sheet.at(reader.firstNodeIdLine(), QStringLiteral("uses $NODEID, and no node ID is known")));
    return out;
}

PdoImport importNodePdos(const QList<QStringList> &table, PdoTable kind, const NodePdoList &pdos, int limit,
                         const QString &tableName, bool partial) {
    PdoImport result;
    result.rows = table;
    result.errors = pdos.errors;
    QStringList summary = pdos.warnings;
    if (partial) {
        for (const QString &fault : pdos.pdoErrors) {
            // Turns a single PDO's fault from an error into a remark. What stays in errors
            // concerns the whole sheet and still refuses the import.
            result.errors.removeOne(fault);
            summary << fault + QStringLiteral("; not imported");
        }
    }
    const int columns = kind == PdoTable::Receive ? 4 : 5;
    const int mnemonicColumn = columns - 1;

    // The merge works on this copy, so that result.rows still holds the original table if an error
    // turns up at the end.
    QList<QStringList> rows = table;
    QHash<qint32, int> rowOf; // by Cob-ID value, the first row that holds it
    for (int i = 0; i < rows.size(); ++i) {
        // Brings each row to the full number of cells, so that writing the mnemonic by its column
        // below stays within the row.
        rows[i].resize(columns);
        // A Cob-ID that is no integer text can match no PDO. Where the table repeats a value, the
        // upper row is the one updated.
        if (const auto v = parseIntText(rows[i].at(0)); v && !rowOf.contains(*v))
            rowOf.insert(*v, i);
    }
    // The Cob-IDs this import has placed already, by update or as a new row.
    QSet<qint32> imported;
    for (const NodePdo &pdo : pdos.pdos) {
        if (pdo.outcome == NodePdo::SwitchedOff) {
            summary << QStringLiteral("%1: %2 skipped: switched off (bit 31 of its Cob-ID)")
                           .arg(tableName, pdo.name);
            continue;
        }
        if (pdo.outcome == NodePdo::Implied) {
            summary << QStringLiteral("%1: %2 skipped: implied by CompactPDO, it starts switched off")
                           .arg(tableName, pdo.name);
            continue;
        }
        if (pdo.outcome == NodePdo::MapsNothing) {
            summary << QStringLiteral("%1: %2 skipped: maps nothing").arg(tableName, pdo.name);
            continue;
        }
        const auto id = qint32(pdo.cobId);
        const QString what = QStringLiteral("%1 Cob-ID 0x%2, %3")
                                 .arg(pdo.name)
                                 .arg(pdo.cobId, 3, 16, QLatin1Char('0'))
                                 .arg(pdo.dimension == 1 ? QStringLiteral("1 byte")
                                                         : QStringLiteral("%1 bytes").arg(pdo.dimension));
        const QString note = pdo.note.isEmpty() ? QString() : QStringLiteral("; ") + pdo.note;
        // A second PDO of the sheet with the same Cob-ID is a row of its own, which the row
        // rules then refuse as a repeat.
        if (rowOf.contains(id) && !imported.contains(id)) {
            imported.insert(id);
            result.touched << rowOf.value(id) + 1;
            QStringList &row = rows[rowOf.value(id)];
            // Only Dimension and Mnemonic are replaced; the Cob-ID as typed and the timing cells
            // keep what the user entered.
            row[1] = QString::number(pdo.dimension);
            row[mnemonicColumn] = pdo.mnemonic;
            summary << QStringLiteral("%1: %2: row %3 updated%4")
                           .arg(tableName, what)
                           .arg(rowOf.value(id) + 1)
                           .arg(note);
            continue;
        }
        QStringList row(columns);
        // toUpper() also changes the prefix, which is then put back: 0x1ab becomes "0X1AB" and
        // then "0x1AB". Short values are padded to three digits, 0x80 to "0x080".
        row[0] = QStringLiteral("0x%1")
                     .arg(pdo.cobId, 3, 16, QLatin1Char('0'))
                     .toUpper()
                     .replace(QLatin1String("0X"), QLatin1String("0x"));
        row[1] = QString::number(pdo.dimension);
        // The sheet's timing is not read, so a new row starts with time "0" and, in the transmit
        // table, with its timer off.
        if (kind == PdoTable::Receive) {
            row[2] = QStringLiteral("0");
        } else {
            row[2] = QStringLiteral("N");
            row[3] = QStringLiteral("0");
        }
        row[mnemonicColumn] = pdo.mnemonic;
        rows << row;
        imported.insert(id);
        rowOf.insert(id, int(rows.size() - 1));
        // After the append the size is the new row's number, counted from 1.
        result.touched << int(rows.size());
        summary << QStringLiteral("%1: %2: row %3 added%4").arg(tableName, what).arg(rows.size()).arg(note);
    }
    // Counts the rows that were there before as well as the new ones. This error refuses a partial
    // import too.
    if (rows.size() > limit)
        result.errors << QStringLiteral("%1: the import makes %2 rows; the table holds %3")
                             .arg(tableName)
                             .arg(rows.size())
                             .arg(limit);
    // All or nothing: the merged rows and the summary are handed over only without errors.
    // Otherwise touched is emptied, since its row numbers belong to a merge that the caller does
    // not get.
    if (result.errors.isEmpty()) {
        result.rows = rows;
        result.summary = summary;
    } else {
        result.touched.clear();
    }
    return result;
}
