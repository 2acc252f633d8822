/*
 * Checks the converter's configuration against the data sheets of the other nodes on its CAN bus
 * and lists what does not fit. parseBusSheetName splits each argument into path and node ID,
 * readBusNodes loads the sheets, and checkBus runs BusCheck over them. The BusCheck constructor
 * first reads all nodes and indexes their PDOs by Cob-ID; run() then compares rows, node IDs,
 * identifiers and bit rate with that index. The order matters, because a row or identifier can
 * only be judged once every node is known.
 */
#include "project/bus_check.h"

#include "project/configuration_limits.h"
#include "project/image_field.h"
#include "project/int_text.h"
#include "project/pdo_import.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

using Severity = ConfigurationProblem::Severity;

// Both ends are allowed: 1 and 127 pass, 0 and 128 do not, as the message in parseBusSheetName
// says.
bool isNodeId(qint64 n) {
    return n >= ConfigurationLimits::NodeIdMin && n <= ConfigurationLimits::NodeIdMax;
}

// Pads to at least three digits: 5 gives 0x005 and 0x1a gives 0x01A. toUpper also raises the
// prefix, so that is put back afterwards.
QString hex(quint32 cobId) {
    return QStringLiteral("0x%1").arg(cobId, 3, 16, QLatin1Char('0')).toUpper().replace(
        QLatin1String("0X"), QLatin1String("0x"));
}

QString bytes(int n) {
    return n == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(n);
}

// One PDO a node sends or receives, as the bus sees it.
struct Pdo {
    quint32 cobId = 0;
    int length = 0;      // bytes
    bool maps = true;    // false: it maps nothing, so any length does for a receiver
    QString name;        // "TPDO1"
    // The index maps store copies of this struct, so the index is how a message gets back to its
    // node's label. Unlike a pointer, it stays valid while the node list grows.
    int node = 0;        // index into the nodes
};

// A data sheet in its role as one node of the bus. Two nodes may share a sheet and differ only in
// their ID and the Cob-IDs derived from it.
struct Node {
    std::shared_ptr<const DataSheet> sheet;
    QString file;
    bool idNeeded = false; // its Cob-IDs use $NODEID
    std::optional<int> id;
    QList<Pdo> sent, received;

    QString element() const { return id ? QStringLiteral("node %1").arg(*id) : QString(); }
    QString label() const { return id ? QStringLiteral("%1 (node %2)").arg(file).arg(*id) : file; }
};

// A sheet's own complaint, "FILE:LINE: what", as a finding at that line of the sheet.
ConfigurationProblem sheetProblem(Severity severity, const Node &node, const QString &said) {
    QString rest = said.startsWith(node.file + QLatin1Char(':')) ? said.mid(node.file.size() + 1) : said;
    int line = 0;
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    bool numbered = false;
    if (colon > 0)
        line = rest.left(colon).toInt(&numbered);
    if (numbered)
        rest = rest.mid(colon + 1);
    return ConfigurationProblem{severity, node.file, numbered ? QString() : node.element(), numbered ? line : 0,
                                rest.trimmed()};
}

// Holds the state of one check. The files are kept by reference and must outlive the object.
class BusCheck {
public:
    BusCheck(const ConfigurationFiles &files, const QList<BusNode> &nodes) : m_files(files) {
        // A CAN_ID that is not a number or is out of range leaves the converter without an ID, so
        // no node can clash with it and no per-node service is put down to it.
        const auto id = parseIntText(files.parGen.values.valueOrDefault(ParGen::CAN_ID));
        if (id && isNodeId(*id))
            m_converterId = *id;
        const auto code = parseIntText(files.parGen.values.valueOrDefault(ParGen::CAN_BR));
        // canBitRate gives bits per second, so 250000 becomes 250, the unit of the sheets'
        // BaudRate entries. A CAN_BR that is not a number counts as code 8.
        m_kbits = int(ImageFields::canBitRate(code.value_or(8)) / 1000);
        for (const BusNode &n : nodes)
            readNode(n);
    }

    // Findings come out in a fixed order: files that failed to load, receive rows, transmit rows,
    // then the nodes in the order given.
    QList<ConfigurationProblem> run() {
        for (const auto &[name, state, error] :
             {std::tuple{m_files.parGenName, m_files.parGen.state, m_files.parGen.error},
              std::tuple{m_files.rpdoName, m_files.rpdo.state, m_files.rpdo.error},
              std::tuple{m_files.tpdoName, m_files.tpdo.state, m_files.tpdo.error}})
            if (state == ProjectXml::State::Failed)
                m_out << ConfigurationProblem{Severity::Error, name, {}, 0, error};
        checkReceiveRows();
        checkTransmitRows();
        for (int i = 0; i < m_nodes.size(); ++i)
            checkNode(i);
        // A sheet named twice says its own faults once.
        QList<ConfigurationProblem> out;
        // Compares the finished message text, so the first of several equal findings keeps its
        // place and later ones are dropped.
        QSet<QString> said;
        for (const ConfigurationProblem &p : std::as_const(m_out))
            if (!said.contains(p.line())) {
                said.insert(p.line());
                out << p;
            }
        return out;
    }

private:
    // Turns one sheet into a node and files its PDOs in the indexes. The node is appended last, so
    // until then m_nodes.size() is the index it will get, and its findings are stored under that
    // number.
    void readNode(const BusNode &given) {
        const DataSheet &sheet = *given.sheet;
        Node node;
        node.sheet = given.sheet;
        node.file = sheet.fileName();
        QString error;
        QString warning;
        const std::optional<int> own = commissionedNodeId(sheet, &error, &warning);
        // An ID given by the caller wins over the sheet's own. With 5 given and 3 in the sheet,
        // the PDOs are worked out for node 5 and a warning names both. This must be settled before
        // readNodePdos, which needs the ID.
        node.id = given.nodeId ? given.nodeId : own;
        if (given.nodeId && own && *own != *given.nodeId)
            m_sheetFindings[m_nodes.size()] << ConfigurationProblem{
                Severity::Warning, node.file, node.element(), 0,
                QStringLiteral("node ID %1 is given for the sheet's own node ID %2").arg(*given.nodeId).arg(*own)};
        const int index = int(m_nodes.size());
        // The tables are seen from the converter: what would go into its receive table is what the
        // node sends, and what would go into its transmit table is what the node receives.
        for (PdoTable into : {PdoTable::Receive, PdoTable::Transmit}) {
            const NodePdoList list = readNodePdos(sheet, into, node.id);
            // Its first error says the same in the import's words, without the remedy.
            for (const QString &e : list.nodeIdNeeded ? list.errors.mid(1) : list.errors)
                m_sheetFindings[index] << sheetProblem(Severity::Error, node, e);
            for (const QString &w : list.warnings)
                m_sheetFindings[index] << sheetProblem(Severity::Warning, node, w);
            node.idNeeded = node.idNeeded || list.nodeIdNeeded;
            // Both tables can add this same finding; run() drops the repeat.
            if (list.nodeIdNeeded)
                m_sheetFindings[index] << ConfigurationProblem{
                    Severity::Error, node.file, {}, 0,
                    QStringLiteral("uses $NODEID and names no node ID; give one as %1@NODE").arg(node.file)};
            for (const NodePdo &p : list.pdos) {
                // PDOs with another outcome are left out altogether, so they count neither as
                // senders nor as receivers of a Cob-ID.
                if (p.outcome != NodePdo::Import && p.outcome != NodePdo::MapsNothing)
                    continue;
                Pdo pdo{p.cobId, p.dimension, p.outcome == NodePdo::Import, p.name, index};
                (into == PdoTable::Receive ? node.sent : node.received) << pdo;
                (into == PdoTable::Receive ? m_senders : m_receivers).insert(p.cobId, pdo);
            }
        }
        m_nodes << node;
    }

    // The service an identifier carries on this bus, or empty: those of every bus, and those of
    // each node ID that a node on the bus (the converter too) has.
    QString service(quint32 cobId) const {
        // These identifiers hold on any bus, whatever nodes are on it. 0x080 must be answered
        // here, since it is also the base of the emergency identifiers.
        switch (cobId) {
        case 0x000:
            return QStringLiteral("NMT");
        case 0x080:
            return QStringLiteral("SYNC");
        case 0x100:
            return QStringLiteral("TIME");
        case 0x7E4:
            return QStringLiteral("LSS (slave to master)");
        case 0x7E5:
            return QStringLiteral("LSS (master to slave)");
        default:
            break;
        }
        static const struct {
            quint32 base;
            const char *name;
        } perNode[] = {{0x080, "emergency"}, {0x580, "SDO (server to client)"}, {0x600, "SDO (client to server)"},
                       {0x700, "heartbeat"}};
        for (const auto &s : perNode) {
            // The offset from the base must be 1 to 127. For 0x605 the base 0x580 leaves 133 and
            // is skipped, while 0x600 leaves 5, the SDO identifier of node 5. It counts only if a
            // node 5 is on the bus.
            if (cobId <= s.base || cobId - s.base > quint32(ConfigurationLimits::NodeIdMax))
                continue;
            const int id = int(cobId - s.base);
            const QString owner = ownerOf(id);
            if (!owner.isEmpty())
                return QStringLiteral("the %1 identifier (0x%2+%3) of %4")
                    .arg(QLatin1String(s.name))
                    .arg(s.base, 3, 16, QLatin1Char('0'))
                    .arg(id)
                    .arg(owner);
        }
        return {};
    }

    // The converter is looked up first, then the nodes in order, so with a shared ID the first
    // match is named. A node without an ID matches nothing.
    QString ownerOf(int id) const {
        if (m_converterId == id)
            return QStringLiteral("the converter");
        for (const Node &n : m_nodes)
            if (n.id == id)
                return n.label();
        return {};
    }

    static QString pdoOf(const Node &node, const Pdo &pdo) {
        return QStringLiteral("%1 %2").arg(node.label(), pdo.name);
    }

    struct Row {
        int number;
        quint32 cobId;
        std::optional<qint32> dimension;
    };

    // The rows whose Cob-ID is a number; the others are the configuration check's to name.
    QList<Row> rows(const QList<PdoRow> &table) const {
        QList<Row> out;
        for (int i = 0; i < table.size(); ++i) {
            const auto cob = parseIntText(table[i].cobId);
            // A negative number is left out too, as the cast to unsigned would turn it into a huge
            // Cob-ID. The row number counts from 1 over the whole table, skipped rows included, so
            // it still points at the right row.
            if (cob && *cob >= 0)
                out << Row{i + 1, quint32(*cob), parseIntText(table[i].dimension)};
        }
        return out;
    }

    // A row on a service identifier is said so, and no more is said of it.
    bool onService(const QString &file, const Row &row) {
        const QString s = service(row.cobId);
        if (s.isEmpty())
            return false;
        m_out << ConfigurationProblem{Severity::Error, file, {}, row.number,
                                      QStringLiteral("Cob-ID %1 is %2").arg(hex(row.cobId), s)};
        return true;
    }

    // A received Cob-ID should have exactly one sender on the bus. None is only a warning, several
    // are an error, and the length is compared only when there is one sender and the Dimension is
    // a number.
    void checkReceiveRows() {
        const QString &file = m_files.rpdoName;
        for (const Row &row : rows(m_files.rpdo.rows)) {
            if (onService(file, row))
                continue;
            const QList<Pdo> senders = m_senders.values(row.cobId);
            auto say = [&](Severity s, const QString &m) {
                m_out << ConfigurationProblem{s, file, {}, row.number, m};
            };
            if (senders.isEmpty()) {
                say(Severity::Warning, QStringLiteral("no node on the bus sends Cob-ID %1").arg(hex(row.cobId)));
            } else if (senders.size() > 1) {
                QStringList who;
                // QMultiHash returns the values of a key newest first, so walking backwards names
                // the senders in the order the nodes were given.
                for (auto it = senders.crbegin(); it != senders.crend(); ++it)
                    who << pdoOf(m_nodes[it->node], *it);
                say(Severity::Error, QStringLiteral("Cob-ID %1 has %2 senders: %3")
                                         .arg(hex(row.cobId))
                                         .arg(senders.size())
                                         .arg(who.join(QStringLiteral(", "))));
            } else if (row.dimension && senders.first().length != *row.dimension) {
                const Pdo &p = senders.first();
                say(Severity::Error, QStringLiteral("Cob-ID %1: %2 sends %3; the row's Dimension is %4")
                                         .arg(hex(row.cobId), pdoOf(m_nodes[p.node], p), bytes(p.length))
                                         .arg(*row.dimension));
            }
        }
    }

    // The converter itself sends these Cob-IDs, so even one node sending the same is an error. Any
    // number of receivers is fine, and each one that maps something must expect the row's length.
    void checkTransmitRows() {
        const QString &file = m_files.tpdoName;
        for (const Row &row : rows(m_files.tpdo.rows)) {
            if (onService(file, row))
                continue;
            auto say = [&](Severity s, const QString &m) {
                m_out << ConfigurationProblem{s, file, {}, row.number, m};
            };
            const QList<Pdo> senders = m_senders.values(row.cobId);
            for (auto it = senders.crbegin(); it != senders.crend(); ++it)
                say(Severity::Error, QStringLiteral("Cob-ID %1 is sent by %2 too")
                                         .arg(hex(row.cobId), pdoOf(m_nodes[it->node], *it)));
            const QList<Pdo> receivers = m_receivers.values(row.cobId);
            if (receivers.isEmpty())
                say(Severity::Warning, QStringLiteral("no node on the bus receives Cob-ID %1").arg(hex(row.cobId)));
            for (auto it = receivers.crbegin(); it != receivers.crend(); ++it) {
                if (it->maps && row.dimension && it->length != *row.dimension)
                    say(Severity::Error, QStringLiteral("Cob-ID %1: %2 expects %3; the row's Dimension is %4")
                                             .arg(hex(row.cobId), pdoOf(m_nodes[it->node], *it), bytes(it->length))
                                             .arg(*row.dimension));
            }
        }
    }

    void checkNode(int index) {
        const Node &node = m_nodes[index];
        auto say = [&](Severity s, const QString &m) {
            m_out << ConfigurationProblem{s, node.file, node.element(), 0, m};
        };
        // Findings from reading the sheet come before those of the comparison; a node without
        // findings yields an empty list.
        m_out << m_sheetFindings.value(index);
        // A node that lacks an ID but uses $NODEID matches no branch here, as readNode has already
        // filed an error for it.
        if (!node.id && !node.idNeeded) {
            say(Severity::Warning,
                QStringLiteral("no node ID is known; give one as %1@NODE to check its identifiers").arg(node.file));
        } else if (node.id && m_converterId == node.id) {
            say(Severity::Error, QStringLiteral("node ID %1 is the converter's too (CAN_ID of %2)")
                                     .arg(*node.id)
                                     .arg(m_files.parGenName));
        } else if (node.id) {
            // Only earlier nodes are searched, so a clash is reported once, at the later node. If
            // three nodes share ID 5, the second and the third both name the first.
            for (int j = 0; j < index; ++j)
                if (m_nodes[j].id == node.id) {
                    say(Severity::Error,
                        QStringLiteral("node ID %1 is that of %2 too").arg(*node.id).arg(m_nodes[j].file));
                    break;
                }
        }
        // Runs for nodes without an ID as well, since a fixed Cob-ID can still fall on a service
        // of the bus or of another node.
        for (const QList<Pdo> *list : {&node.sent, &node.received})
            for (const Pdo &p : *list) {
                const QString s = service(p.cobId);
                if (!s.isEmpty())
                    say(Severity::Error, QStringLiteral("%1 Cob-ID %2 is %3").arg(p.name, hex(p.cobId), s));
            }
        checkBitRate(*node.sheet, say);
    }

    template <typename Say>
    void checkBitRate(const DataSheet &sheet, Say say) const {
        static const int rates[] = {10, 20, 50, 100, 125, 250, 500, 800, 1000};
        QStringList supported;
        for (int r : rates) {
            const DataSheet::Value *v =
                sheet.value(QStringLiteral("DeviceInfo"), QStringLiteral("BaudRate_%1").arg(r));
            // A missing entry, or one that does not read as 1, counts as not supported.
            if (v && dataSheetNumber(v->text, std::nullopt, nullptr, nullptr) == 1u)
                supported << QString::number(r);
        }
        // Whole entries are compared, so a sheet listing only 250 does not match a converter at
        // 50.
        if (supported.contains(QString::number(m_kbits)))
            return;
        say(Severity::Error,
            supported.isEmpty()
                ? QStringLiteral("lists no bit rate as supported; the converter runs at %1 kbit/s (CAN_BR of %2)")
                      .arg(m_kbits)
                      .arg(m_files.parGenName)
                : QStringLiteral("supports %1 kbit/s, not the converter's %2 kbit/s (CAN_BR of %3)")
                      .arg(supported.join(QStringLiteral(", ")))
                      .arg(m_kbits)
                      .arg(m_files.parGenName));
    }

    const ConfigurationFiles &m_files;
    std::optional<int> m_converterId;
    int m_kbits = 1000;
    QList<Node> m_nodes;
    QHash<int, QList<ConfigurationProblem>> m_sheetFindings;
    QMultiHash<quint32, Pdo> m_senders, m_receivers;
    QList<ConfigurationProblem> m_out;
};

std::optional<int> nodeNumber(QStringView text) {
    bool ok = false;
    const int n = text.startsWith(u"0x", Qt::CaseInsensitive) ? text.sliced(2).toInt(&ok, 16) : text.toInt(&ok, 10);
    // toInt accepts surrounding spaces and a sign, which a node ID must not have. So "5" and
    // "0x0A" give 5 and 10, while "+5" and " 5" are refused.
    for (QChar c : text)
        if (c.isSpace() || c == u'+' || c == u'-')
            return std::nullopt;
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

std::optional<BusSheetName> parseBusSheetName(const QString &text, QString *error) {
    // The last '@' separates the ID, so the path may contain others: "drive.eds@5" is drive.eds as
    // node 5. If the whole text names an existing file, it is taken as the path and no ID is split
    // off.
    const qsizetype at = text.lastIndexOf(u'@');
    if (at < 0 || QFileInfo(text).isFile())
        return BusSheetName{text, std::nullopt};
    const QString path = text.left(at);
    const QString node = text.mid(at + 1);
    auto fail = [&](const QString &why) -> std::optional<BusSheetName> {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(text), why);
        return std::nullopt;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no data sheet before '@'"));
    const auto n = nodeNumber(node);
    if (!n)
        return fail(QStringLiteral("node ID '%1' is not a number").arg(node));
    if (!isNodeId(*n))
        return fail(QStringLiteral("node ID %1 is not from 1 to 127").arg(node));
    return BusSheetName{path, *n};
}

// All or nothing: the first sheet that cannot be used ends the reading with nullopt.
std::optional<QList<BusNode>> readBusNodes(const QList<BusSheetName> &names, QString *error) {
    QHash<QString, std::shared_ptr<const DataSheet>> read;
    QList<BusNode> nodes;
    for (const BusSheetName &name : names) {
        // The absolute path is the key, so a file named by a relative and a full path is read
        // once. Each name still makes its own node: "drive.eds@5" and "drive.eds@6" give two nodes
        // sharing one sheet.
        const QString key = QFileInfo(name.path).absoluteFilePath();
        std::shared_ptr<const DataSheet> sheet = read.value(key);
        if (!sheet) {
            auto one = DataSheet::read(name.path, error);
            if (!one)
                return std::nullopt;
            // Any INI file parses; a data sheet describes its device or its PDOs.
            if (!one->section(QStringLiteral("DeviceInfo")) && !one->describesAnyPdo()) {
                if (error)
                    *error = QStringLiteral("%1: describes neither a device ([DeviceInfo]) nor a PDO; not a "
                                            "data sheet")
                                 .arg(QDir::toNativeSeparators(name.path));
                return std::nullopt;
            }
            sheet = std::make_shared<const DataSheet>(std::move(*one));
            read.insert(key, sheet);
        }
        nodes << BusNode{sheet, name.nodeId};
    }
    return nodes;
}

QList<ConfigurationProblem> checkBus(const ConfigurationFiles &files, const QList<BusNode> &nodes) {
    // The checker lives only for this expression, so its reference to files cannot outlast the
    // caller's object.
    return BusCheck(files, nodes).run();
}
