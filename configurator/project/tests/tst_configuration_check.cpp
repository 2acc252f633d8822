/*
 * Checks the report on a whole configuration: the parameter file and the two PDO tables go in as
 * XML text, and the report's lines are compared with the expected ones. The helpers compose that
 * text, files parses it with the project's readers, and checkConfiguration judges the result with
 * the marked texts from texts(). The expected lines therefore show both which rule fired and
 * whether its wording came from an editor or from the check itself. A configuration can be refused
 * by the editors' rules, by what the device images can hold, or by both, and many rows exist to
 * tell these apart.
 */
#include "lang/check_texts.h"
#include "project/configuration_check.h"

#include <QTest>

namespace {

// ParGen.xml with the editor's defaults, some elements changed ("-" removes one).
QByteArray parGen(const QList<std::pair<ParGen::Index, QString>> &changes = {}) {
    // Starting from valid defaults means that a row's findings come from the elements it changes.
    ParGenValues v = ParGenValues::defaults();
    QList<QString> removed;
    for (const auto &[index, text] : changes) {
        if (text == QLatin1String("-"))
            removed << ParGen::names()[index];
        else
            v.set(index, text);
    }
    // A removed element is cut out of the composed text, so that the parser meets a file that
    // really lacks it.
    QString xml = QString::fromUtf8(composeParGen(v));
    for (const QString &name : removed) {
        // The angle brackets make the match cover the whole name. For <ETH_Port>10001</ETH_Port>
        // the cut is 10 characters of start tag, 5 of value and 11 of end tag, 26 in all.
        const qsizetype from = xml.indexOf(QLatin1Char('<') + name + QLatin1Char('>'));
        const QString end = QStringLiteral("</") + name + QLatin1Char('>');
        xml.remove(from, xml.indexOf(end, from) + end.size() - from);
    }
    return xml.toUtf8();
}

// The attributes are pasted in unescaped and unchecked, so a row can leave some out or give them
// values an editor would not write.
QByteArray rows(const char *root, const QStringList &rowAttributes) {
    QByteArray xml = QByteArray("<") + root + ">";
    for (const QString &r : rowAttributes)
        xml += "<row " + r.toUtf8() + "/>";
    return xml + "</" + root + ">";
}

// Rows are counted from 1 in the findings: the second text in the list is reported as
// "rpdodef.xml:2".
QByteArray rpdo(const QStringList &r) {
    return rows("rpdodef", r);
}

// The root name here is not the file name; findings on this table begin with "Transmit_Pdo.xml".
QByteArray tpdo(const QStringList &r) {
    return rows("Trasmit_PDO", r);
}

// The editors' texts marked, to tell them from the check's own, which are the English ones.
ConfigurationCheckTexts texts() {
    // Starting from the built-in texts keeps the check's own wording, which the expected lines
    // quote in full.
    ConfigurationCheckTexts t = builtInCheckTexts();
    // The number is the position in the list of parameter checks, and the expected lines rely on
    // it: "check 0" belongs to CAN_ID, "check 15" to ETH_Port. Reordering that list changes them.
    for (int i = 0; i < ParGenCheckCount; ++i)
        t.parGen[i] = QStringLiteral("check %1").arg(i);
    const QString same = QStringLiteral("same Cob-ID as row %1");
    const QString both = QStringLiteral("Cob-ID %1 is also in %2 row %3: the converter would both send and receive it");
    // The leading "!! " is part of the editors' texts but must not reach the report: the expected
    // lines read "error: r-cob". The last two texts keep their placeholders, which the check fills
    // with row numbers, the Cob-ID and the file.
    t.receive = {QStringLiteral("!! r-cob"), QStringLiteral("!! r-dim"), QStringLiteral("!! r-time"), same, both};
    t.transmit = {QStringLiteral("!! t-cob"), QStringLiteral("!! t-dim"), QStringLiteral("!! t-timer"), same, both};
    return t;
}

// An empty text stands for a file that does not exist.
ConfigurationFiles files(const QByteArray &p, const QByteArray &r, const QByteArray &t) {
    // A table given as an empty text keeps its freshly constructed state and produces no finding.
    ConfigurationFiles f;
    if (!p.isEmpty())
        f.parGen = parseParGen(p);
    else
        f.parGen.values = ParGenValues{};
    // A missing parameter file has no elements at all, so each one is marked missing; the report
    // must still give one warning about the file and not a line for each element.
    if (p.isEmpty())
        for (int i = 0; i < ParGen::Count; ++i)
            f.parGen.values.missing[i] = true;
    if (!r.isEmpty())
        f.rpdo = parseRpdoFile(r);
    if (!t.isEmpty())
        f.tpdo = parseTpdoFile(t);
    return f;
}

// Ten rows fill the table of the older device exactly, so the extra row becomes the eleventh. The
// Cob-IDs are written in decimal, from 385 (0x181) to 394, and do not repeat.
QStringList tenRows(const QString &extra = {}) {
    QStringList r;
    for (int i = 0; i < 10; ++i)
        r << QStringLiteral("COB-ID=\"%1\" Dimension=\"8\" TimeOut=\"0\" Mnemonic=\"\"").arg(0x181 + i);
    if (!extra.isEmpty())
        r << extra;
    return r;
}

} // namespace

// Qt Test runs reports_every_problem once for each row that the function of the same name with
// "_data" adds.
class TestConfigurationCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reports_every_problem_data();
    void reports_every_problem();
    void missing_bin_folder_is_an_error();
};

// Tables a row does not need are passed as empty texts. The expected lines are in report order:
// ParGen.xml, then rpdodef.xml, then Transmit_Pdo.xml, and within a table by row.
void TestConfigurationCheck::reports_every_problem_data() {
    QTest::addColumn<QByteArray>("parGenXml");
    QTest::addColumn<QByteArray>("rpdoXml");
    QTest::addColumn<QByteArray>("tpdoXml");
    QTest::addColumn<QStringList>("expected");

    // Valid rows to put beside a faulty one. Their Cob-IDs differ, since one found in both tables
    // would add a warning; the empty TimeOut and Timer are accepted.
    const QString ok = QStringLiteral("COB-ID=\"0x181\" Dimension=\"8\" TimeOut=\"\" Mnemonic=\"m\"");
    const QString okT =
        QStringLiteral("COB-ID=\"0x201\" Dimension=\"8\" OnTimer=\"N\" Timer=\"\" Mnemonic=\"\"");

    // Missing tables are silent, and a missing parameter file is a warning because default
    // settings take its place.
    QTest::newRow("no files at all")
        << QByteArray() << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: warning: the file is missing; the images get the default communication settings"};
    QTest::newRow("sound") << parGen() << rpdo({ok}) << tpdo({okT}) << QStringList();
    QTest::newRow("node ID") << parGen({{ParGen::CAN_ID, "0"}}) << QByteArray() << QByteArray()
                             << QStringList{"ParGen.xml: CAN_ID: error: check 0"};
    // The same delay of 300 is accepted here and refused in the next row, where network start is
    // on: the editor's limit depends on that switch.
    QTest::newRow("delay only checked with network start")
        << parGen({{ParGen::CAN_NS_Delay, "300"}}) << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("delay with network start")
        << parGen({{ParGen::CAN_NS_Delay, "300"}, {ParGen::CAN_NetStart, "1"}}) << QByteArray()
        << QByteArray() << QStringList{"ParGen.xml: CAN_NS_Delay: error: check 1"};
    // The gateway octets follow the same pattern: with EN_GAT off their text is not looked at,
    // with EN_GAT on it is.
    QTest::newRow("gateway off: any text")
        << parGen({{ParGen::ETH_GAT3, "x"}}) << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("gateway on") << parGen({{ParGen::ETH_GAT3, "x"}, {ParGen::EN_GAT, "1"}}) << QByteArray()
                                << QByteArray() << QStringList{"ParGen.xml: ETH_GAT3: error: check 13"};
    // One trailing blank breaks two rules, the editor's and the image builder's, and both must be
    // reported, in this order.
    QTest::newRow("port not integer: editor and builder")
        << parGen({{ParGen::ETH_Port, "10001 "}}) << QByteArray() << QByteArray()
        << QStringList{
               "ParGen.xml: ETH_Port: error: check 15",
               "ParGen.xml: ETH_Port: error: \"10001 \" is not an integer; the device image cannot be built"};
    // Just the builder's line is expected; the editor has no complaint of its own about this text.
    QTest::newRow("bit rate the builder refuses")
        << parGen({{ParGen::CAN_BR, "abc"}}) << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: CAN_BR: error: \"abc\" is not an integer; the device image cannot be built"};
    // The editor puts its default in place of a missing element and is content, but the builder
    // needs the element itself.
    QTest::newRow("missing element: editor default, builder refuses")
        << parGen({{ParGen::ETH_Port, "-"}}) << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: ETH_Port: error: the element is missing; the device image cannot be built"};
    QTest::newRow("missing gateway: nobody minds")
        << parGen({{ParGen::ETH_GAT1, "-"}}) << QByteArray() << QByteArray() << QStringList();
    // CAN_ID is not listed as missing: elements are looked up under whatever root is there, and
    // the text has that one. The gateway elements and Device_Type are not listed either, as the
    // builder does not insist on them.
    QTest::newRow("wrong root")
        << QByteArray("<Other><CAN_ID>5</CAN_ID></Other>") << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: GeneralParameter: error: the root element is \"Other\"; the device image cannot "
                       "be built",
                       "ParGen.xml: CAN_BR: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: CAN_Start: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: CAN_NetStart: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: CAN_NS_Delay: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: CAN_TO: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_IP1: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_IP2: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_IP3: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_IP4: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_SM1: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_SM2: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_SM3: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_SM4: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_Port: error: the element is missing; the device image cannot be built",
                       "ParGen.xml: ETH_Proto: error: the element is missing; the device image cannot be built"};
    QTest::newRow("receive Cob-ID") << parGen() << rpdo({ok, "COB-ID=\"0x580\" Dimension=\"1\""})
                                    << QByteArray() << QStringList{"rpdodef.xml:2: error: r-cob"};
    QTest::newRow("transmit dimension")
        << parGen() << QByteArray() << tpdo({okT, "COB-ID=\"0x202\" Dimension=\"9\""})
        << QStringList{"Transmit_Pdo.xml:2: error: t-dim"};
    // For the older device the time-out is not checked, so "abc" passes; the next row sets
    // Device_Type to 1 and the same text is refused.
    QTest::newRow("timeout hidden for generation 0")
        << parGen() << rpdo({"COB-ID=\"0x181\" Dimension=\"8\" TimeOut=\"abc\""}) << QByteArray()
        << QStringList();
    QTest::newRow("timeout shown for generation 1")
        << parGen({{ParGen::Device_Type, "1"}}) << rpdo({"COB-ID=\"0x181\" Dimension=\"8\" TimeOut=\"abc\""})
        << QByteArray() << QStringList{"rpdodef.xml:1: error: r-time"};
    // Both rows hold a timer of -1, but the first has OnTimer "N", so its timer is not looked at.
    QTest::newRow("timer only with On Timer y")
        << parGen({{ParGen::Device_Type, "1"}}) << QByteArray()
        << tpdo({"COB-ID=\"0x201\" Dimension=\"8\" OnTimer=\"N\" Timer=\"-1\"",
                 "COB-ID=\"0x202\" Dimension=\"8\" OnTimer=\"y\" Timer=\"-1\""})
        << QStringList{"Transmit_Pdo.xml:2: error: t-timer"};
    // The absent TimeOut and Mnemonic go unmentioned; a missing Dimension is what stops the image.
    QTest::newRow("missing dimension")
        << parGen() << rpdo({"COB-ID=\"0x181\""}) << QByteArray()
        << QStringList{"rpdodef.xml:1: error: the attribute \"Dimension\" is missing; the device image cannot be built"};
    // A blank Cob-ID does not end the table: the third row is still checked and gets a line for
    // each of its two faults.
    QTest::newRow("row below a blank Cob-ID: still in the image")
        << parGen() << rpdo({ok, "COB-ID=\" \" Dimension=\"8\"", "COB-ID=\"0x999\" Dimension=\"0\""})
        << QByteArray()
        << QStringList{"rpdodef.xml:2: error: \"COB-ID\" \" \" is not an integer; the device image cannot be built",
                       "rpdodef.xml:3: error: r-cob", "rpdodef.xml:3: error: r-dim"};
    QTest::newRow("eleven rows in generation 0")
        << parGen() << rpdo(tenRows("COB-ID=\"0x300\" Dimension=\"8\"")) << QByteArray()
        << QStringList{"rpdodef.xml:11: error: beyond the 10 rows the device holds; the editor drops it at the next OK"};
    // Cob-IDs are compared as numbers: 385 is 0x181. The finding stands at the later row and
    // points back to the first.
    QTest::newRow("repeated Cob-ID, written differently")
        << parGen() << rpdo({ok, "COB-ID=\"0x200\" Dimension=\"1\"", "COB-ID=\"385\" Dimension=\"1\""})
        << QByteArray() << QStringList{"rpdodef.xml:3: warning: same Cob-ID as row 1"};
    // "$201" is read as hexadecimal, the same number as 0x201, but the message quotes the text as
    // it was written. The finding stands at the transmit row.
    QTest::newRow("sent and received")
        << parGen() << rpdo({ok, "COB-ID=\"0x201\" Dimension=\"1\""})
        << tpdo({"COB-ID=\"$201\" Dimension=\"2\""})
        << QStringList{
               "Transmit_Pdo.xml:1: warning: Cob-ID $201 is also in rpdodef.xml row 2: the converter would both "
               "send and receive it"};
    // The text ends after 13 characters, which is the column reported. The XML reader's message is
    // passed on, and no rows are judged.
    QTest::newRow("unreadable table")
        << parGen() << QByteArray("<rpdodef><row") << QByteArray()
        << QStringList{"rpdodef.xml: error: line 1, column 13: Premature end of document."};
    // Values the images would keep only the low bits of, and values outside their lists.
    QTest::newRow("node ID wider than its byte")
        << parGen({{ParGen::CAN_ID, "266"}}) << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: CAN_ID: error: check 0"};
    // 448 is 256 + 192, so its low byte alone would pass for an ordinary octet.
    QTest::newRow("address octet wider than its byte")
        << parGen({{ParGen::ETH_IP1, "448"}}) << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: ETH_IP1: error: check 3"};
    // 70000 exceeds 65535, the most that 16 bits hold. The next row has the same value for the
    // newer device, whose bank2.bin has room for it.
    QTest::newRow("SDO time-out beyond bank.bin's 16 bits")
        << parGen({{ParGen::CAN_TO, "70000"}}) << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: CAN_TO: error: check 17"};
    QTest::newRow("SDO time-out held by bank2.bin")
        << parGen({{ParGen::CAN_TO, "70000"}, {ParGen::Device_Type, "1"}}) << QByteArray() << QByteArray()
        << QStringList();
    // 65535 is the largest value that 16 bits hold and 65536, in the next row, the first that does
    // not fit. The editor's stricter limit is not applied while network start is off.
    QTest::newRow("delay without network start: any number that fits")
        << parGen({{ParGen::CAN_NS_Delay, "65535"}}) << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("delay without network start: too wide for bank.bin")
        << parGen({{ParGen::CAN_NS_Delay, "65536"}}) << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: CAN_NS_Delay: error: check 16"};
    // In milliseconds this is 4294968000, just above 4294967295, the largest unsigned 32-bit
    // number; 4294967 would still fit.
    QTest::newRow("delay without network start: too wide for bank2.bin in ms")
        << parGen({{ParGen::CAN_NS_Delay, "4294968"}, {ParGen::Device_Type, "1"}}) << QByteArray()
        << QByteArray() << QStringList{"ParGen.xml: CAN_NS_Delay: error: check 16"};
    // The value is written to the image even with network start off, so it has to be a number.
    QTest::newRow("delay without network start: no number")
        << parGen({{ParGen::CAN_NS_Delay, "soon"}}) << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: CAN_NS_Delay: error: \"soon\" is not an integer; the device image cannot be built"};
    // 9 fits its byte, so the image can be built, and the finding is a warning that names the rate
    // used instead.
    QTest::newRow("bit-rate code outside its list")
        << parGen({{ParGen::CAN_BR, "9"}}) << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: CAN_BR: warning: \"9\" is not a bit-rate code from 1 to 8; bank2.bin gets 1000 "
                       "kbit/s"};
    // 261 is 256 + 5, and the low byte would be the valid code 5. Hence an error and not the
    // warning for an unlisted code.
    QTest::newRow("bit-rate code wider than its byte")
        << parGen({{ParGen::CAN_BR, "261"}}) << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: CAN_BR: error: check 18"};
    // Flags are compared as text, so "01" does not count as "1". These are warnings, since an
    // image can still be made, and Device_Type comes first.
    QTest::newRow("protocol and flags outside their lists")
        << parGen({{ParGen::ETH_Proto, "2"}, {ParGen::CAN_Start, "01"}, {ParGen::Device_Type, "5"}})
        << QByteArray() << QByteArray()
        << QStringList{"ParGen.xml: Device_Type: warning: \"5\" is no device of the list; \"Device till April 2014 "
                       "(with Jumper)\" is assumed",
                       "ParGen.xml: CAN_Start: warning: \"01\" is neither \"0\" nor \"1\"; only \"1\" switches it on",
                       "ParGen.xml: ETH_Proto: warning: \"2\" is neither 0 (UDP) nor 1 (TCP)"};
    // Cut to their fields, these would become 0x181 and 8, a perfectly valid row; the check must
    // judge the full numbers.
    QTest::newRow("Cob-ID wider than 16 bits, Dimension wider than a byte")
        << parGen() << rpdo({"COB-ID=\"0x10181\" Dimension=\"264\""}) << QByteArray()
        << QStringList{"rpdodef.xml:1: error: r-cob", "rpdodef.xml:1: error: r-dim"};
    // Forty distinct, valid Cob-IDs, 0x181 to 0x1A8, so the row limit is the one thing left to
    // report.
    QStringList forty;
    for (int i = 0; i < 40; ++i)
        forty << QStringLiteral("COB-ID=\"%1\" Dimension=\"8\" TimeOut=\"0\"").arg(0x181 + i);
    QStringList beyond;
    // The newer device holds 16 rows, so rows 17 to 40 get one line each, 24 in all.
    for (int n = 17; n <= 40; ++n)
        beyond << QStringLiteral("rpdodef.xml:%1: error: beyond the 16 rows the device holds; the editor drops it at "
                                 "the next OK")
                      .arg(n);
    QTest::newRow("forty rows for the device with Dip-Switch")
        << parGen({{ParGen::Device_Type, "1"}}) << rpdo(forty) << QByteArray() << beyond;
    // One finding must not hide another. The first transmit row has a Dimension that is no number
    // and is still compared with the receive table; the last repeats the row before it.
    QTest::newRow("many at once")
        << parGen({{ParGen::CAN_ID, "200"}, {ParGen::ETH_IP4, "256"}, {ParGen::ETH_Port, "-1"}})
        << rpdo({"COB-ID=\"0x100\" Dimension=\"0\"", ok})
        << tpdo({"COB-ID=\"0x181\" Dimension=\"x\"", okT, okT})
        << QStringList{
               "ParGen.xml: CAN_ID: error: check 0",
               "ParGen.xml: ETH_IP4: error: check 6",
               "ParGen.xml: ETH_Port: error: check 15",
               "rpdodef.xml:1: error: r-cob",
               "rpdodef.xml:1: error: r-dim",
               "Transmit_Pdo.xml:1: error: \"Dimension\" \"x\" is not an integer; the device image cannot be built",
               "Transmit_Pdo.xml:1: warning: Cob-ID 0x181 is also in rpdodef.xml row 2: the converter would both "
               "send and receive it",
               "Transmit_Pdo.xml:3: warning: same Cob-ID as row 2"};
}

// Compares the complete list, so an additional finding fails the row just as a missing one does.
void TestConfigurationCheck::reports_every_problem() {
    QFETCH(QByteArray, parGenXml);
    QFETCH(QByteArray, rpdoXml);
    QFETCH(QByteArray, tpdoXml);
    QFETCH(QStringList, expected);
    QCOMPARE(checkConfiguration(files(parGenXml, rpdoXml, tpdoXml), texts()).lines(), expected);
}

// The folder is not part of the XML, so the flag is cleared by hand on an otherwise sound
// configuration. The finding must also count as an error in hasErrors and not just appear as a
// line.
void TestConfigurationCheck::missing_bin_folder_is_an_error() {
    ConfigurationFiles f = files(parGen(), QByteArray(), QByteArray());
    f.hasBinFolder = false;
    const ConfigurationReport report = checkConfiguration(f, texts());
    QVERIFY(report.hasErrors());
    QCOMPARE(report.lines(), QStringList{"bin: error: the folder is missing; the images cannot be written"});
}

// The checks need no window, so a QCoreApplication is enough here as well.
QTEST_GUILESS_MAIN(TestConfigurationCheck)
#include "tst_configuration_check.moc"
