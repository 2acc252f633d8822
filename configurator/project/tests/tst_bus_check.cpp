/*
 * Drives the check of a converter's configuration against the CANopen nodes that share its bus,
 * from data sheets on disk to the printed findings. A table row describes its sheets in a short
 * text form; specOf parses it, iniSheet or xmlSheet turns it into file bytes, and bus writes the
 * files and reads them back as nodes. findings hands these nodes and a configuration built in
 * memory to checkBus and compares the resulting lines word for word. The sheets lie in one
 * temporary folder shared by the test functions, so a file must be written before the nodes are
 * read from it. The remaining tests cover the NAME@NODE form and a fault inside a sheet.
 */
#include "project/bus_check.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A node's PDO as a sheet writes it: its Cob-ID text and the bits it maps (0: maps nothing).
struct SheetPdo {
    // Kept as text, since it may hold $NODEID, which the sheet reader has to resolve, not these
    // helpers.
    QString cobId;
    int bits = 8;
};

// A small data sheet: "FORM NAME [own=N] [tx=COB/BITS,...] [rx=COB/BITS,...] [br=K,K|none]", FORM
// eds, dcf (the INI form with its own node ID) or xdd (the XML form; with own= an XDC).
struct SheetSpec {
    QString form, name;
    // Unset means the sheet gets no commissioning entry, so the node ID must come from @NODE or
    // stay unknown.
    std::optional<int> own;
    QList<SheetPdo> sent, received;
    // 1000 kbit/s is what the converter's rate code "8" stands for, so a row that says nothing
    // about rates raises no bit-rate finding.
    QList<int> rates{1000};
};

// Splits at blanks, so no value may contain one; the words after form and name may come in any
// order. "tx=$NODEID+0x180/16" gives one sent PDO with the Cob-ID text "$NODEID+0x180" and 16
// bits.
SheetSpec specOf(const QString &text) {
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    SheetSpec s;
    s.form = words.value(0);
    s.name = words.value(1);
    for (const QString &w : words.mid(2)) {
        const QString key = w.section(u'=', 0, 0);
        const QString value = w.section(u'=', 1);
        if (key == u"own") {
            s.own = value.toInt();
        } else if (key == u"br") {
            // The list replaces the default instead of adding to it; "none" is skipped below,
            // which leaves a sheet that supports no rate.
            s.rates.clear();
            for (const QString &r : value.split(u',', Qt::SkipEmptyParts))
                if (r != u"none")
                    s.rates << r.toInt();
        } else {
            // A key other than own, br and tx lands among the received PDOs, so a mistyped key is
            // not noticed here.
            for (const QString &p : value.split(u','))
                (key == u"tx" ? s.sent : s.received) << SheetPdo{p.section(u'/', 0, 0), p.section(u'/', 1).toInt()};
        }
    }
    return s;
}

// Writes just the sections the check needs. The PDOs are numbered by their place in the list: the
// second sent one gets communication object 1801 and mapping object 1A01.
QByteArray iniSheet(const SheetSpec &s) {
    QByteArray b = "[DeviceInfo]\nProductName=Node\n";
    for (int r : s.rates)
        b += "BaudRate_" + QByteArray::number(r) + "=1\n";
    if (s.own)
        b += "[DeviceComissioning]\nNodeID=" + QByteArray::number(*s.own) + "\n";
    // A DCF holds the configured value of an object under ParameterValue, an EDS the default one
    // under DefaultValue; the PDO entries below use the key that fits the form.
    const QString value = s.form == u"dcf" ? QStringLiteral("ParameterValue") : QStringLiteral("DefaultValue");
    auto pdos = [&](const QList<SheetPdo> &list, int communication) {
        for (int n = 0; n < list.size(); ++n) {
            // The mapping object lies 0x200 above its communication object: 0x1800 leads to
            // 0x1A00, 0x1400 to 0x1600.
            const QString c = QString::number(communication + n, 16).toUpper();
            const QString m = QString::number(communication + 0x200 + n, 16).toUpper();
            // The four texts go in with one call, which leaves %5 for the number of mapped
            // objects: 1, or 0 for a PDO that maps nothing.
            b += QStringLiteral("[%1]\nSubNumber=2\n[%1sub1]\n%2=%3\n[%4sub0]\n%2=%5\n")
                     .arg(c, value, list[n].cobId, m)
                     .arg(list[n].bits ? 1 : 0)
                     .toUtf8();
            // A mapping entry holds index, sub-index and length in bits. 16 bits are written as
            // the hex digits 0010, giving 0x20000010: object 0x2000, sub-index 0, 16 bits long.
            if (list[n].bits)
                b += QStringLiteral("[%1sub1]\n%2=0x2000%3\n").arg(m, value).arg(list[n].bits, 4, 16, QLatin1Char('0')).toUtf8();
        }
    };
    pdos(s.sent, 0x1800);
    pdos(s.received, 0x1400);
    return b;
}

// The XML twin of iniSheet: the same PDO layout, rates and node ID, so that a row can mix both
// forms and expect the same kind of findings from either.
QByteArray xmlSheet(const SheetSpec &s) {
    QByteArray b = "<ISO15745ProfileContainer><ISO15745Profile><ProfileBody><DeviceIdentity><productName>Node"
                   "</productName></DeviceIdentity></ProfileBody></ISO15745Profile><ISO15745Profile><ProfileBody>"
                   "<ApplicationLayers><CANopenObjectList>";
    auto pdos = [&](const QList<SheetPdo> &list, int communication) {
        for (int n = 0; n < list.size(); ++n) {
            // Here an index is plain hex without a prefix, while the default values keep their 0x.
            // The object element stays open, because a mapping entry may still follow as its
            // child.
            b += QStringLiteral("<CANopenObject index=\"%1\"><CANopenSubObject subIndex=\"01\" defaultValue=\"%2\"/>"
                                "</CANopenObject><CANopenObject index=\"%3\"><CANopenSubObject subIndex=\"00\" "
                                "defaultValue=\"%4\"/>")
                     .arg(QString::number(communication + n, 16), list[n].cobId,
                          QString::number(communication + 0x200 + n, 16))
                     .arg(list[n].bits ? 1 : 0)
                     .toUtf8();
            if (list[n].bits)
                b += QStringLiteral("<CANopenSubObject subIndex=\"01\" defaultValue=\"0x2000%1\"/>")
                         .arg(list[n].bits, 4, 16, QLatin1Char('0'))
                         .toUtf8();
            b += "</CANopenObject>";
        }
    };
    pdos(s.sent, 0x1800);
    pdos(s.received, 0x1400);
    b += "</CANopenObjectList></ApplicationLayers><TransportLayers><PhysicalLayer><baudRate>";
    // With "br=none" the baudRate element is written but stays empty, so the sheet is well formed
    // and yet lists no rate.
    for (int r : s.rates)
        b += "<supportedBaudRate value=\"" + QByteArray::number(r) + " Kbps\"/>";
    b += "</baudRate></PhysicalLayer></TransportLayers>";
    if (s.own)
        b += "<deviceCommissioning nodeID=\"" + QByteArray::number(*s.own) + "\"/>";
    return b + "</ProfileBody></ISO15745Profile></ISO15745ProfileContainer>";
}

// The converter: node ID, bit-rate code, and its rows as "COB/DIMENSION".
ConfigurationFiles converter(const QString &id, const QString &rate, const QStringList &receive,
                             const QStringList &transmit) {
    ConfigurationFiles f;
    // The states are set by hand because nothing is parsed here; the structure must look like
    // files that were read successfully.
    f.parGen.state = ProjectXml::State::Loaded;
    f.parGen.values = ParGenValues::defaults();
    f.parGen.values.set(ParGen::CAN_ID, id);
    f.parGen.values.set(ParGen::CAN_BR, rate);
    f.rpdo.state = f.tpdo.state = ProjectXml::State::Loaded;
    // Time-out, timer and mnemonic get harmless fixed values, as the rows of the table vary just
    // the Cob-ID and the Dimension.
    for (const QString &r : receive)
        f.rpdo.rows << RpdoRow(r.section(u'/', 0, 0), r.section(u'/', 1), QStringLiteral("0"), QStringLiteral("m"));
    for (const QString &r : transmit)
        f.tpdo.rows << TpdoRow(r.section(u'/', 0, 0), r.section(u'/', 1), QStringLiteral("N"), QStringLiteral("0"),
                               QStringLiteral("m"));
    return f;
}

} // namespace

// A table-driven test of checkBus plus separate tests of the name parser and of a faulty sheet.
// The temporary folder belongs to the object, and its files stay until the object is destroyed.
class TestBusCheck : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes each sheet and returns the nodes as named: "NAME" or "NAME@NODE".
    QList<BusNode> bus(const QStringList &sheets, const QStringList &named) {
        // Writing comes before parsing the names, because a name is also looked up as a file. A
        // sheet left by an earlier row under the same name is overwritten. Leaving the block
        // closes the file, so its bytes are on disk before readBusNodes opens it.
        for (const QString &text : sheets) {
            const SheetSpec s = specOf(text);
            QFile f(m_dir.filePath(s.name));
            const QByteArray bytes = s.form == u"xdd" ? xmlSheet(s) : iniSheet(s);
            // qFatal ends the whole run; QVERIFY cannot be used here, since it returns without a
            // value and this function has to return the nodes.
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(s.name));
        }
        // One sheet may be named more than once, as in "a.eds@5" and "a.eds@6", which gives two
        // nodes from one file.
        QList<BusSheetName> names;
        for (const QString &n : named) {
            QString error;
            const auto name = parseBusSheetName(m_dir.filePath(n), &error);
            if (!name)
                qFatal("%s", qPrintable(error));
            names << *name;
        }
        QString error;
        const auto nodes = readBusNodes(names, &error);
        if (!nodes)
            qFatal("%s", qPrintable(error));
        return *nodes;
    }

private Q_SLOTS:
    // The columns follow the path through the test: the converter's rate code and its rows, the
    // sheets to write, the nodes to put on the bus, and the lines expected in order. An empty last
    // column means that the check must stay silent.
    void findings_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("receive");
        QTest::addColumn<QStringList>("transmit");
        QTest::addColumn<QStringList>("sheets");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("lines");
        // With node 5 these become 0x185 with 2 bytes and 0x205 with 1 byte, the identifiers and
        // Dimensions that many rows below use.
        const QString tx = QStringLiteral("tx=$NODEID+0x180/16");
        const QString rx = QStringLiteral("rx=$NODEID+0x200/8");

        // Covers the three forms at once. Node 7 sends 32 bits on 0x187, hence the row "0x187/4",
        // and 0x205 has two receivers, nodes 5 and 7, which is allowed as long as the lengths
        // agree.
        QTest::newRow("three nodes, consistent")
            << "8" << QStringList{"0x185/2", "0x186/2", "0x187/4"} << QStringList{"0x205/1", "0x207/1"}
            << QStringList{"eds a.eds " + tx + " " + rx, "dcf b.dcf own=6 tx=0x186/16 br=250,1000",
                           "xdd c.xdd tx=$NODEID+0x180/32 rx=$NODEID+0x200/8,0x205/8"}
            << QStringList{"a.eds@5", "b.dcf", "c.xdd@0x7"} << QStringList{};
        // $NODEID has to be resolved for each node and not once for the file: the single sheet
        // must give 0x185 for node 5 and 0x186 for node 6.
        QTest::newRow("the same sheet for two nodes")
            << "8" << QStringList{"0x185/2", "0x186/2"} << QStringList{} << QStringList{"eds a.eds " + tx}
            << QStringList{"a.eds@5", "a.eds@6"} << QStringList{};

        // The converter's receive rows.
        QTest::newRow("receive: no sender")
            << "8" << QStringList{"0x190/2"} << QStringList{} << QStringList{"eds a.eds " + tx} << QStringList{"a.eds@5"}
            << QStringList{"rpdodef.xml:1: warning: no node on the bus sends Cob-ID 0x190"};
        // Both senders use 2 bytes, as the row does, so the finding rests on their number alone;
        // they are listed in bus order in one line.
        QTest::newRow("receive: two senders")
            << "8" << QStringList{"0x185/2"} << QStringList{}
            << QStringList{"eds a.eds " + tx, "xdd b.xdd tx=0x185/16"} << QStringList{"a.eds@5", "b.xdd@6"}
            << QStringList{"rpdodef.xml:1: error: Cob-ID 0x185 has 2 senders: a.eds (node 5) TPDO1, b.xdd (node 6) TPDO1"};
        // The sheet counts bits and the row bytes: 16 bits are 2 bytes, against a Dimension of 4.
        QTest::newRow("receive: another length")
            << "8" << QStringList{"0x185/4"} << QStringList{} << QStringList{"dcf a.dcf own=5 " + tx}
            << QStringList{"a.dcf"}
            << QStringList{"rpdodef.xml:1: error: Cob-ID 0x185: a.dcf (node 5) TPDO1 sends 2 bytes; the row's "
                           "Dimension is 4"};
        // A PDO without mapped objects still counts as a sender, so the finding is about the
        // length of 0 bytes and not about a missing sender.
        QTest::newRow("receive: a sender that maps nothing")
            << "8" << QStringList{"0x185/1"} << QStringList{} << QStringList{"eds a.eds tx=0x185/0"}
            << QStringList{"a.eds@5"}
            << QStringList{"rpdodef.xml:1: error: Cob-ID 0x185: a.eds (node 5) TPDO1 sends 0 bytes; the row's "
                           "Dimension is 1"};

        // The converter's transmit rows.
        QTest::newRow("transmit: a node sends it too")
            << "8" << QStringList{} << QStringList{"0x205/1"} << QStringList{"xdd a.xdd tx=0x205/8 " + rx}
            << QStringList{"a.xdd@5"}
            << QStringList{"Transmit_Pdo.xml:1: error: Cob-ID 0x205 is sent by a.xdd (node 5) TPDO1 too"};
        // The mirror case for a receiver: 8 mapped bits are 1 byte, against a Dimension of 2.
        QTest::newRow("transmit: a receiver expects another length")
            << "8" << QStringList{} << QStringList{"0x205/2"} << QStringList{"eds a.eds " + rx} << QStringList{"a.eds@5"}
            << QStringList{"Transmit_Pdo.xml:1: error: Cob-ID 0x205: a.eds (node 5) RPDO1 expects 1 byte; the row's "
                           "Dimension is 2"};
        // Node 5 listens on 0x205, so nobody takes 0x300. This is a warning, unlike the errors for
        // a wrong length or a second sender.
        QTest::newRow("transmit: no receiver")
            << "8" << QStringList{} << QStringList{"0x300/1"} << QStringList{"eds a.eds " + rx} << QStringList{"a.eds@5"}
            << QStringList{"Transmit_Pdo.xml:1: warning: no node on the bus receives Cob-ID 0x300"};
        // A receiver that maps nothing raises no length error here, whereas a sender that maps
        // nothing does; the other two expect 1 byte and match the row.
        QTest::newRow("transmit: several receivers, one mapping nothing")
            << "8" << QStringList{} << QStringList{"0x300/1"}
            << QStringList{"eds a.eds rx=0x300/8", "xdd b.xdd rx=0x300/8", "dcf c.dcf own=7 rx=0x300/0"}
            << QStringList{"a.eds@5", "b.xdd@6", "c.dcf"} << QStringList{};

        // Service identifiers: of every bus, and of the node IDs on this one.
        QTest::newRow("converter rows on service identifiers")
            << "8" << QStringList{"0/1", "0x80/1", "0x100/1", "0x7E4/1", "0x085/1", "0x585/1"}
            << QStringList{"0x605/1", "0x705/1", "0x7E5/1", "0x58A/1", "0x586/1"} << QStringList{"eds a.eds br=1000"}
            << QStringList{"a.eds@5"}
            << QStringList{"rpdodef.xml:1: error: Cob-ID 0x000 is NMT", "rpdodef.xml:2: error: Cob-ID 0x080 is SYNC",
                           "rpdodef.xml:3: error: Cob-ID 0x100 is TIME",
                           "rpdodef.xml:4: error: Cob-ID 0x7E4 is LSS (slave to master)",
                           "rpdodef.xml:5: error: Cob-ID 0x085 is the emergency identifier (0x080+5) of a.eds (node 5)",
                           "rpdodef.xml:6: error: Cob-ID 0x585 is the SDO (server to client) identifier (0x580+5) of "
                           "a.eds (node 5)",
                           "Transmit_Pdo.xml:1: error: Cob-ID 0x605 is the SDO (client to server) identifier "
                           "(0x600+5) of a.eds (node 5)",
                           "Transmit_Pdo.xml:2: error: Cob-ID 0x705 is the heartbeat identifier (0x700+5) of a.eds "
                           "(node 5)",
                           "Transmit_Pdo.xml:3: error: Cob-ID 0x7E5 is LSS (master to slave)",
                           "Transmit_Pdo.xml:4: error: Cob-ID 0x58A is the SDO (server to client) identifier "
                           "(0x580+10) of the converter",
                           "Transmit_Pdo.xml:5: warning: no node on the bus receives Cob-ID 0x586"};
        // Nodes are checked against each other's service identifiers and the converter's: 0x70A is
        // 0x700 plus its node ID 10, and 0x086 is 0x080 plus node ID 6 of the other sheet. The
        // lines come node by node, sent PDOs before received ones.
        QTest::newRow("node PDOs on service identifiers")
            << "8" << QStringList{} << QStringList{}
            << QStringList{"eds a.eds tx=0x70A/8 rx=0x086/8", "xdd b.xdd tx=0x080/8"} << QStringList{"a.eds@5", "b.xdd@6"}
            << QStringList{"a.eds: node 5: error: TPDO1 Cob-ID 0x70A is the heartbeat identifier (0x700+10) of the "
                           "converter",
                           "a.eds: node 5: error: RPDO1 Cob-ID 0x086 is the emergency identifier (0x080+6) of b.xdd "
                           "(node 6)",
                           "b.xdd: node 6: error: TPDO1 Cob-ID 0x080 is SYNC"};

        // Node IDs and the bit rate.
        QTest::newRow("two nodes with one node ID, the converter's included")
            << "8" << QStringList{} << QStringList{} << QStringList{"eds a.eds", "xdd b.xdd own=10"}
            << QStringList{"a.eds@5", "a.eds@5", "b.xdd"}
            << QStringList{"a.eds: node 5: error: node ID 5 is that of a.eds too",
                           "b.xdd: node 10: error: node ID 10 is the converter's too (CAN_ID of ParGen.xml)"};
        // Code 5 is 250 kbit/s. The third sheet lists that rate and gets no line; an empty list
        // has its own wording, since there are no rates to name.
        QTest::newRow("a bit rate the sheets do not support")
            << "5" << QStringList{} << QStringList{} << QStringList{"eds a.eds br=125,1000", "xdd b.xdd br=none", "dcf c.dcf own=7 br=250"}
            << QStringList{"a.eds@5", "b.xdd@6", "c.dcf"}
            << QStringList{"a.eds: node 5: error: supports 125, 1000 kbit/s, not the converter's 250 kbit/s (CAN_BR "
                           "of ParGen.xml)",
                           "b.xdd: node 6: error: lists no bit rate as supported; the converter runs at 250 kbit/s "
                           "(CAN_BR of ParGen.xml)"};

        // Where the node ID comes from.
        QTest::newRow("$NODEID through @NODE")
            << "8" << QStringList{"0x1A0/2"} << QStringList{} << QStringList{"xdd a.xdd tx=$NODEID+0x180/16"}
            << QStringList{"a.xdd@0x20"} << QStringList{};
        // The row expects 0x188, which is 0x180 plus the given 8. Had the sheet's own 7 been used,
        // the sender would be on 0x187 and a second line would say that 0x188 has none.
        QTest::newRow("@NODE wins over the sheet's own")
            << "8" << QStringList{"0x188/2"} << QStringList{} << QStringList{"dcf a.dcf own=7 " + tx}
            << QStringList{"a.dcf@8"} << QStringList{"a.dcf: node 8: warning: node ID 8 is given for the sheet's own node ID 7"};
        // Without a node ID the Cob-ID cannot be worked out, so this is an error; the line leaves
        // out the "node N" part.
        QTest::newRow("$NODEID and no node ID")
            << "8" << QStringList{} << QStringList{} << QStringList{"eds a.eds " + tx} << QStringList{"a.eds"}
            << QStringList{"a.eds: error: uses $NODEID and names no node ID; give one as a.eds@NODE"};
        // The fixed 0x185 is still matched with the converter's row, so no missing sender is
        // reported; what cannot be checked are the identifiers that derive from the node ID.
        QTest::newRow("fixed Cob-IDs and no node ID")
            << "8" << QStringList{"0x185/2"} << QStringList{} << QStringList{"eds a.eds tx=0x185/16"} << QStringList{"a.eds"}
            << QStringList{"a.eds: warning: no node ID is known; give one as a.eds@NODE to check its identifiers"};
    }

    // The converter has node ID 10 in each row. Comparing the whole list also catches a line too
    // many, a missing one or a changed order.
    void findings() {
        QFETCH(QString, rate);
        QFETCH(QStringList, receive);
        QFETCH(QStringList, transmit);
        QFETCH(QStringList, sheets);
        QFETCH(QStringList, named);
        QFETCH(QStringList, lines);
        const QList<BusNode> nodes = bus(sheets, named);
        QStringList said;
        for (const ConfigurationProblem &p : checkBus(converter(QStringLiteral("10"), rate, receive, transmit), nodes))
            said << p.line();
        QCOMPARE(said, lines);
    }

    // The faulty value stands on the sixth line of the text, which the expected "bad.eds:6" names.
    // Two nodes read the same file, yet the fault must appear once. The supported rate and the
    // distinct node IDs keep other findings out.
    void a_sheet_fault_is_said_once_at_its_line() {
        QFile f(m_dir.filePath(QStringLiteral("bad.eds")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("[DeviceInfo]\nBaudRate_1000=1\n[1800]\nSubNumber=2\n[1800sub1]\nDefaultValue=0x185+x\n") > 0);
        f.close();
        QString error;
        const auto nodes = readBusNodes({{f.fileName(), 5}, {f.fileName(), 6}}, &error);
        QVERIFY2(nodes, qPrintable(error));
        QStringList said;
        for (const ConfigurationProblem &p : checkBus(converter("10", "8", {}, {}), *nodes))
            said << p.line();
        QCOMPARE(said, QStringList{"bad.eds:6: error: TPDO1: Cob-ID \"0x185+x\" is not a number"});
    }

    // Pairs a text with what the parser must return. The refused texts include "+5", which an
    // ordinary number conversion would accept.
    void sheet_names_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("node"); // 0: none; -1: refused
        QTest::addColumn<QString>("error");
        QTest::newRow("no node") << "x.eds" << "x.eds" << 0 << "";
        QTest::newRow("decimal") << "x.eds@127" << "x.eds" << 127 << "";
        QTest::newRow("hex") << "x.eds@0x7F" << "x.eds" << 127 << "";
        QTest::newRow("0") << "x.eds@0" << "" << -1 << "x.eds@0: node ID 0 is not from 1 to 127";
        QTest::newRow("128") << "x.eds@128" << "" << -1 << "x.eds@128: node ID 128 is not from 1 to 127";
        QTest::newRow("word") << "x.eds@five" << "" << -1 << "x.eds@five: node ID 'five' is not a number";
        QTest::newRow("empty") << "x.eds@" << "" << -1 << "x.eds@: node ID '' is not a number";
        QTest::newRow("sign") << "x.eds@+5" << "" << -1 << "x.eds@+5: node ID '+5' is not a number";
        QTest::newRow("no sheet") << "@5" << "" << -1 << "@5: no data sheet before '@'";
    }

    // The reason is compared for accepted names too, where it must stay empty. Since node ID 0 is
    // refused, value_or(0) can stand for "none given" without being mistaken for a real ID.
    void sheet_names() {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QFETCH(int, node);
        QFETCH(QString, error);
        QString why;
        const auto name = parseBusSheetName(text, &why);
        QCOMPARE(why, error);
        QCOMPARE(name.has_value(), node >= 0);
        if (name) {
            QCOMPARE(name->path, path);
            QCOMPARE(name->nodeId.value_or(0), node);
        }
    }

    // A file that exists under the full name wins over the @NODE reading; otherwise "5.eds" would
    // be taken as a node ID. The file may be empty, as its name is all that matters here, and the
    // error pointer may be null.
    void a_file_named_with_an_at_sign_is_a_sheet() {
        const QString path = m_dir.filePath(QStringLiteral("node@5.eds"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const auto name = parseBusSheetName(path, nullptr);
        QVERIFY(name);
        QCOMPARE(name->path, path);
        QVERIFY(!name->nodeId);
    }
};

// Runs the test with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBusCheck)
#include "tst_bus_check.moc"
