/*
 * Checks what the ParGen and PDO readers and writers do with sound, odd and broken files. Written
 * files are compared byte for byte with stored golden files, read back to see that texts survive
 * as typed, or replaced by handmade bytes that the writers would not produce. Every test run gets
 * a fresh temporary folder from init(), so no run sees files of another. Setting SW_UPDATE_GOLDEN
 * makes the golden test replace its reference files with the current output.
 */
#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Gives an empty array when the file cannot be opened. Two missing files would therefore compare
// equal, which is why the golden test checks its reference for content first.
QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// QVERIFY and QCOMPARE leave just this helper when they fail. The calling test continues, with the
// failure already recorded.
void writeRaw(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// SW_TEST_DATA has to be a string literal from the build, as it is joined with "/" at compile
// time.
QString golden(const char *name) {
    return QStringLiteral(SW_TEST_DATA "/") + QLatin1String(name);
}

// Texts that a tidy-minded writer might change: blanks alone, a leading blank, and markup
// characters that need escaping.
ParGenValues sampleParGen() {
    ParGenValues v = ParGenValues::defaults();
    v.set(ParGen::Device_Type, "1");
    v.set(ParGen::CAN_ID, "0x0A");
    v.set(ParGen::CAN_NS_Delay, "   "); // kept as typed while the delay is not used
    v.set(ParGen::CAN_TO, " 100");
    v.set(ParGen::ETH_GAT1, "a<b&c>");
    // $2711 is 10001 in hexadecimal, the same number as the editor's default for this element, yet
    // it has to be stored as typed.
    v.set(ParGen::ETH_Port, "$2711");
    return v;
}

// Two rows to be written, a blank one that ends the table, and one behind it that must not reach
// the file.
QList<RpdoRow> sampleRpdo() {
    RpdoRow a{"0x181", "8", "100", "Motor \"left\" & <right>"};
    // The text is split before "C" because C is a hex digit: "\xB0C" in one literal would be read
    // as a single, too large escape.
    RpdoRow b{"385", " 2", "",
              QString::fromUtf8("Temperatur \xC2\xB0"
                                "C \xE2\x82\xAC")};
    // A tab and a blank count as an empty Cob-ID, whatever the other cells hold.
    RpdoRow blank{" \t", "8", "0", "stops here"};
    RpdoRow after{"0x200", "1", "0", "never written"};
    return {a, b, blank, after};
}

// No Cob-ID is blank here, so the three rows are written, including the Timer text "abc", which is
// no number. The writer stores such text and leaves judging it to others.
QList<TpdoRow> sampleTpdo() {
    return {TpdoRow{"0x201", "4", "Y", "500", "status"}, TpdoRow{"$281", "8", "N", "", ""},
            TpdoRow{"641", "2", "", "abc", "tab\there"}};
}

} // namespace

class TestProjectFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. Replacing the
    // pointer deletes the former folder with its files.
    void init() {
        dirOwner = std::make_unique<QTemporaryDir>();
        QVERIFY(dirOwner->isValid());
    }

    void writes_golden_files_data();
    void writes_golden_files();
    void round_trip_keeps_texts_as_typed_data();
    void round_trip_keeps_texts_as_typed();
    void par_gen_reads_by_name_whatever_the_order();
    void par_gen_missing_element_takes_only_its_default();
    void missing_file();
    void root_after_declaration_and_comment();
    void bad_files_fail_with_reason_data();
    void bad_files_fail_with_reason();
    void pdo_reader_takes_every_row_element();
    void pdo_row_without_attributes();
    void write_stops_at_first_blank_cob_id_data();
    void write_stops_at_first_blank_cob_id();
    void write_failure_keeps_old_file_and_says_why();
    void unstorable_character_is_refused();
    void device_type_data();
    void device_type();

private:
    // Held by pointer because a QTemporaryDir cannot be assigned anew. It is null until init() has
    // run, so dir() and path() may be used inside tests only.
    std::unique_ptr<QTemporaryDir> dirOwner;
    QTemporaryDir &dir() { return *dirOwner; }
    QString path(const char *name) const { return dirOwner->filePath(QLatin1String(name)); }
};

void TestProjectFiles::writes_golden_files_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("goldenFile");
    QTest::newRow("ParGen defaults") << "pargen-defaults" << golden("ParGen_defaults.xml");
    QTest::newRow("ParGen as typed") << "pargen-sample" << golden("ParGen_sample.xml");
    QTest::newRow("rpdodef") << "rpdo" << golden("rpdodef_sample.xml");
    QTest::newRow("rpdodef empty") << "rpdo-empty" << golden("rpdodef_empty.xml");
    QTest::newRow("Transmit_Pdo") << "tpdo" << golden("Transmit_Pdo_sample.xml");
}

// Compares the writer's whole output with the golden file, so a change in indentation, line ends,
// escaping or element order shows up as a failure.
void TestProjectFiles::writes_golden_files() {
    QFETCH(QString, kind);
    QFETCH(QString, goldenFile);
    const QString out = dir().filePath(kind + ".xml");
    QString error;
    bool ok = false;
    if (kind == "pargen-defaults")
        ok = writeParGen(out, ParGenValues::defaults(), &error);
    else if (kind == "pargen-sample")
        ok = writeParGen(out, sampleParGen(), &error);
    else if (kind == "rpdo")
        ok = writeRpdoFile(out, sampleRpdo(), &error);
    else if (kind == "rpdo-empty")
        ok = writeRpdoFile(out, {}, &error);
    else
        ok = writeTpdoFile(out, sampleTpdo(), &error);
    QVERIFY2(ok, qPrintable(error));
    // In this mode the comparison below passes by construction, so the new golden files have to be
    // read before they are kept.
    if (qEnvironmentVariableIsSet("SW_UPDATE_GOLDEN")) {
        // QFile::copy refuses to overwrite, so the old file has to go first.
        QFile::remove(goldenFile);
        QVERIFY(QFile::copy(out, goldenFile));
    }
    const QByteArray expected = readAll(goldenFile);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readAll(out), expected);
}

void TestProjectFiles::round_trip_keeps_texts_as_typed_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("leading blank") << " 385";
    QTest::newRow("trailing blank") << "385 ";
    // XML tools often drop text made of blanks alone; here it has to come back.
    QTest::newRow("blanks only") << "   ";
    // An empty text must come back as present and empty, not as a missing element.
    QTest::newRow("empty") << "";
    // "]]>" may not stand unescaped in XML text, so the > matters here as well as < and &.
    QTest::newRow("markup characters") << "<row a=\"1\"/> & ]]>";
    QTest::newRow("apostrophe and quote") << "it's \"x\"";
    // The last character lies outside the 16-bit range: four bytes in UTF-8 and a surrogate pair
    // in a QString.
    QTest::newRow("non-latin") << QString::fromUtf8("\xE6\xB8\xA9\xE5\xBA\xA6 \xF0\x9F\x94\xA5");
    // An XML parser turns a raw tab in an attribute value into a blank, so the tab survives only
    // if it is written as a character reference.
    QTest::newRow("tab inside") << "a\tb";
}

// Sends each text through both ways of storing: as element content in ParGen.xml and as an
// attribute value in rpdodef.xml. The two have different escaping and blank rules, so one passing
// says nothing about the other.
void TestProjectFiles::round_trip_keeps_texts_as_typed() {
    QFETCH(QString, text);
    ParGenValues v = ParGenValues::defaults();
    v.set(ParGen::ETH_GAT2, text);
    QVERIFY(writeParGen(path("ParGen.xml"), v));
    const ParGenFile p = readParGen(path("ParGen.xml"));
    QCOMPARE(p.state, ProjectXml::State::Loaded);
    QCOMPARE(p.values.value(ParGen::ETH_GAT2), text);
    QVERIFY(!p.values.isMissing(ParGen::ETH_GAT2));

    // The Cob-ID stays valid, since a blank one would end the table and the row would not be
    // written.
    RpdoRow r{"0x181", "8", text, text};
    QVERIFY(writeRpdoFile(path("rpdodef.xml"), {r}));
    const RpdoFile f = readRpdoFile(path("rpdodef.xml"));
    QCOMPARE(f.rows.size(), 1);
    QCOMPARE(f.rows[0].timeOut, text);
    QCOMPARE(f.rows[0].mnemonic, text);
}

// The input has its elements out of order, one name twice, an unknown name and most elements
// absent. A reader that went by position would assign wrong values.
void TestProjectFiles::par_gen_reads_by_name_whatever_the_order() {
    writeRaw(path("ParGen.xml"), "<GeneralParameter><ETH_Proto>1</ETH_Proto><CAN_ID>0x7F</CAN_ID>"
                                 "<CAN_ID>99</CAN_ID><Other>x</Other><Device_Type>1</Device_Type>"
                                 "</GeneralParameter>");
    const ParGenFile p = readParGen(path("ParGen.xml"));
    QCOMPARE(p.values.value(ParGen::ETH_Proto), QString("1"));
    QCOMPARE(p.values.value(ParGen::CAN_ID), QString("0x7F")); // the first of that name
    QCOMPARE(p.values.value(ParGen::Device_Type), QString("1"));
    QVERIFY(p.values.isMissing(ParGen::CAN_TO));

    // Written back in the file's fixed order, missing ones with the editor's default.
    QVERIFY(writeParGen(path("again.xml"), p.values));
    const QByteArray text = readAll(path("again.xml"));
    QVERIFY(text.indexOf("<Device_Type>1") < text.indexOf("<CAN_ID>0x7F"));
    QVERIFY(text.indexOf("<CAN_ID>0x7F") < text.indexOf("<CAN_TO>10000"));
    QVERIFY(text.indexOf("<CAN_TO>10000") < text.indexOf("<ETH_Proto>1"));
    // Elements the program does not know are not carried over, so reading a file and writing it
    // back loses them.
    QVERIFY(!text.contains("Other"));
}

void TestProjectFiles::par_gen_missing_element_takes_only_its_default() {
    ParGenValues v = ParGenValues::defaults();
    // Gives every element a different number, so a value that slipped to a neighbour would be
    // noticed.
    for (int i = 0; i < ParGen::Count; ++i)
        v.set(ParGen::Index(i), QString::number(i + 100));
    QByteArray bytes = composeParGen(v);
    // Tied to the order of the enum: ETH_Port has index 20, hence 20 + 100 = 120. If its index
    // changed, nothing would be removed here and the isMissing check below would fail.
    bytes.replace("<ETH_Port>120</ETH_Port>", "");
    writeRaw(path("ParGen.xml"), bytes);
    const ParGenFile p = readParGen(path("ParGen.xml"));
    for (int i = 0; i < ParGen::Count; ++i) {
        const auto idx = ParGen::Index(i);
        if (idx == ParGen::ETH_Port) {
            QVERIFY(p.values.isMissing(idx));
            QCOMPARE(p.values.valueOrDefault(idx), QString("10001"));
        } else {
            // The neighbours of the gap keep their own numbers; one absent element must not shift
            // the rest or reset them to defaults.
            QCOMPARE(p.values.valueOrDefault(idx), QString::number(i + 100));
        }
    }
}

// A file that is not there is no failure: each value is marked missing and valueOrDefault supplies
// the editor's default, while the PDO readers return no rows.
void TestProjectFiles::missing_file() {
    const ParGenFile p = readParGen(path("none.xml"));
    QCOMPARE(p.state, ProjectXml::State::Missing);
    for (int i = 0; i < ParGen::Count; ++i) {
        QVERIFY(p.values.isMissing(ParGen::Index(i)));
        QCOMPARE(p.values.valueOrDefault(ParGen::Index(i)), ParGen::editorDefaults()[i]);
    }
    QCOMPARE(readRpdoFile(path("none.xml")).state, ProjectXml::State::Missing);
    QVERIFY(readTpdoFile(path("none.xml")).rows.isEmpty());
}

void TestProjectFiles::root_after_declaration_and_comment() {
    // Starts with a UTF-8 byte order mark and has CRLF line ends. The declaration, comment and
    // processing instruction must not be mistaken for the root.
    writeRaw(path("ParGen.xml"), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<!-- saved by another tool -->\r\n<?pi data?>\r\n"
                                 "<GeneralParameter>\r\n  <CAN_ID>42</CAN_ID>\r\n</GeneralParameter>\r\n");
    const ParGenFile p = readParGen(path("ParGen.xml"));
    QCOMPARE(p.state, ProjectXml::State::Loaded);
    QCOMPARE(p.rootName, QString("GeneralParameter"));
    QCOMPARE(p.values.value(ParGen::CAN_ID), QString("42"));

    writeRaw(path("t.xml"), "<!--x--><Trasmit_PDO><row COB-ID=\"0x201\" Dimension=\"2\"/></Trasmit_PDO>");
    const TpdoFile t = readTpdoFile(path("t.xml"));
    QCOMPARE(t.rows.size(), 1);
    QCOMPARE(t.rows[0].cobId, QString("0x201"));
}

// Each row gives file content and a fragment of the expected reason. Position or limit is checked
// rather than the parser's full wording.
void TestProjectFiles::bad_files_fail_with_reason_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The unclosed row is noticed at the end tag of rpdodef, which stands on the third line.
    QTest::newRow("tag mismatch") << QByteArray("<rpdodef>\n<row COB-ID=\"1\">\n</rpdodef>")
                                  << "line 3, column";
    QTest::newRow("truncated") << QByteArray("<rpdodef><row COB-ID=\"38") << "line 1, column";
    // The file exists with no bytes, so it must be reported as failed and not as missing.
    QTest::newRow("empty file") << QByteArray() << "line 1, column";
    static const char binary[] = "\x00\xFF\x13\x37\x00\x01garbage";
    // The length is passed because the content has NUL bytes and would otherwise end at the first.
    // The - 1 leaves out the terminator the compiler adds, which gives 13 bytes.
    QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << "line 1, column";
    QTest::newRow("two roots") << QByteArray("<a/><b/>") << "line 1, column";
    // The tags are never closed either, so the expected words show that the depth limit stops the
    // parser before the end of the file does.
    QTest::newRow("deep nesting") << QByteArray("<a>").repeated(100) << "nested deeper";
    // Well formed and just 7 bytes of tags over the limit, so size is the one reason to refuse it.
    QTest::newRow("too large") << QByteArray("<a>") + QByteArray(ProjectXml::MaxFileSize, ' ') + "</a>"
                               << "larger than";
    // Each level repeats the former eight times: 20 characters grow to 160, 1280, 10240, 81920 and
    // finally 655360 for one short reference.
    QTest::newRow("entity bomb")
        << QByteArray(
               "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">"
               "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
               "<r><row COB-ID=\"&f;\"/></r>")
        << "line 1, column";
}

// Reads the same bad file with both readers. They must give the same error text, so the reason
// cannot depend on which kind of file was expected.
void TestProjectFiles::bad_files_fail_with_reason() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    writeRaw(path("bad.xml"), bytes);
    const RpdoFile r = readRpdoFile(path("bad.xml"));
    QCOMPARE(r.state, ProjectXml::State::Failed);
    QVERIFY2(r.error.contains(reason), qPrintable(r.error));
    // Rows read before the fault must not be handed out, or a cut-off file could pass for a
    // shorter table.
    QVERIFY(r.rows.isEmpty());
    const ParGenFile p = readParGen(path("bad.xml"));
    QCOMPARE(p.state, ProjectXml::State::Failed);
    QCOMPARE(p.error, r.error);
}

// The reader counts any element below the root as a row and skips comments and text. It also takes
// more rows than a small table would hold: 40 row elements and one of another name make 41.
void TestProjectFiles::pdo_reader_takes_every_row_element() {
    QByteArray bytes = "<rpdodef>\n  <!-- a comment is not a row -->\n  text is not a row\n";
    for (int i = 0; i < 40; ++i)
        bytes += "  <row COB-ID=\"" + QByteArray::number(385 + i) +
                 "\" Dimension=\"8\" TimeOut=\"0\" Mnemonic=\"\"/>\n";
    bytes += "  <other COB-ID=\"0x57F\"/>\n</rpdodef>\n";
    writeRaw(path("rpdodef.xml"), bytes);
    const RpdoFile f = readRpdoFile(path("rpdodef.xml"));
    QCOMPARE(f.state, ProjectXml::State::Loaded);
    QCOMPARE(f.rows.size(), 41);
    // The last generated row has i = 39, so its Cob-ID is 385 + 39 = 424.
    QCOMPARE(f.rows[39].cobId, QString("424"));
    QCOMPARE(f.rows[40].cobId, QString("0x57F")); // whatever its element name
}

// An absent attribute reads as empty text, and the has... flags are what tells it from an
// attribute that is there but empty. Unknown attributes are ignored.
void TestProjectFiles::pdo_row_without_attributes() {
    writeRaw(path("t.xml"), "<Trasmit_PDO><row COB-ID=\"0x201\" Dimension=\"2\" OnTimer=\"y\" Timer=\"500\" "
                            "Extra=\"ignored\"/><row/></Trasmit_PDO>");
    const TpdoFile f = readTpdoFile(path("t.xml"));
    QCOMPARE(f.rows.size(), 2);
    const TpdoRow &a = f.rows[0];
    QCOMPARE(a.onTimer, QString("y"));
    QCOMPARE(a.timer, QString("500"));
    QVERIFY(!a.hasMnemonic);
    QVERIFY(a.mnemonic.isEmpty());
    QVERIFY(a.hasCobId && a.hasDimension && a.hasOnTimer && a.hasTimer);
    // An element without attributes still takes its place, so the numbers of later rows do not
    // shift.
    const TpdoRow &b = f.rows[1];
    QVERIFY(!b.hasCobId && !b.hasDimension && !b.hasOnTimer && !b.hasTimer && !b.hasMnemonic);
}

// Only the third of four Cob-IDs varies. If it counts as blank, rows 1 and 2 are written;
// otherwise all 4 are, as row 4 has a sound one.
void TestProjectFiles::write_stops_at_first_blank_cob_id_data() {
    QTest::addColumn<QString>("cobId3");
    QTest::addColumn<int>("written");
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("blanks") << "   " << 2;
    QTest::newRow("control characters") << "\t\r\n\x01" << 2;
    QTest::newRow("DEL") << QStringLiteral("\u007F") << 2;
    QTest::newRow("C1 controls and blanks") << QStringLiteral(" \u0080\u0085 \u009F") << 2;
    // Control characters around real text do not make the cell blank.
    QTest::newRow("DEL around a Cob-ID") << QStringLiteral("\u007F0x183\u009F") << 4;
    // U+00A0 comes right after the C1 range, which ends at U+009F, and counts as text although it
    // looks empty.
    QTest::newRow("no-break space is text") << QStringLiteral("\u00A0") << 4;
    QTest::newRow("filled") << "0x183" << 4;
    // Being blank ends the table, being wrong does not: the writer does not judge the number.
    QTest::newRow("invalid but not blank") << "abc" << 4;
}

void TestProjectFiles::write_stops_at_first_blank_cob_id() {
    QFETCH(QString, cobId3);
    QFETCH(int, written);
    QList<TpdoRow> rows{{"0x181", "1", "N", "", "r1"},
                        {"0x182", "1", "N", "", "r2"},
                        {cobId3, "1", "N", "", "r3"},
                        {"0x184", "1", "N", "", "r4"}};
    QVERIFY(writeTpdoFile(path("t.xml"), rows));
    QCOMPARE(readTpdoFile(path("t.xml")).rows.size(), written);
}

void TestProjectFiles::write_failure_keeps_old_file_and_says_why() {
    // A folder where the file must go: root cannot write there either.
    QVERIFY(QDir(dir().path()).mkdir("ParGen.xml"));
    QString error;
    // The failed write must leave the folder in place, and reading that path afterwards gives
    // Failed, because something is there.
    QVERIFY(!writeParGen(path("ParGen.xml"), ParGenValues::defaults(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path("ParGen.xml")).isDir());
    QCOMPARE(readParGen(path("ParGen.xml")).state, ProjectXml::State::Failed);

    error.clear();
    // Here the parent folder is absent, so there is nowhere to put the file; the writer has to
    // report that too.
    QVERIFY(!writeRpdoFile(path("no-such-folder/rpdodef.xml"), sampleRpdo(), &error));
    QVERIFY(!error.isEmpty());
}

// A refused character must be found before the old file is touched. The bytes of the first, good
// write have to be unchanged afterwards.
void TestProjectFiles::unstorable_character_is_refused() {
    QVERIFY(writeRpdoFile(path("rpdodef.xml"), sampleRpdo()));
    const QByteArray before = readAll(path("rpdodef.xml"));
    QList<RpdoRow> rows = sampleRpdo();
    // Index 1 is reported as "row 2", since messages count rows from 1, and the attribute is named
    // so that the user can find the cell.
    rows[1].mnemonic = QStringLiteral("bell\x07");
    QString error;
    QVERIFY(!writeRpdoFile(path("rpdodef.xml"), rows, &error));
    QVERIFY2(error.contains("row 2") && error.contains("Mnemonic") && error.contains("U+0007"),
             qPrintable(error));
    QCOMPARE(readAll(path("rpdodef.xml")), before);
}

// readDeviceType returns a plain number without a state, so an absent file, malformed XML, an
// absent element and text that is no number all give 0. A caller cannot tell these from a stored
// 0.
void TestProjectFiles::device_type_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected");
    QTest::newRow("1") << QByteArray("<GeneralParameter><Device_Type>1</Device_Type></GeneralParameter>")
                       << 1;
    QTest::newRow("0x1") << QByteArray("<GeneralParameter><Device_Type>0x1</Device_Type></GeneralParameter>")
                         << 1;
    QTest::newRow("not a number")
        << QByteArray("<GeneralParameter><Device_Type>one</Device_Type></GeneralParameter>") << 0;
    // A number is returned as it stands, without a check that such a device is known.
    QTest::newRow("5") << QByteArray("<GeneralParameter><Device_Type>5</Device_Type></GeneralParameter>")
                       << 5;
    QTest::newRow("element missing") << QByteArray("<GeneralParameter><CAN_ID>1</CAN_ID></GeneralParameter>")
                                     << 0;
    QTest::newRow("malformed") << QByteArray("<GeneralParameter><Device_Type>1</GeneralParameter>") << 0;
    QTest::newRow("no file") << QByteArray() << 0;
}

void TestProjectFiles::device_type() {
    QFETCH(QByteArray, content);
    QFETCH(int, expected);
    // Empty content stands for "no file": nothing is written, so the path does not exist.
    if (!content.isEmpty())
        writeRaw(path("dt.xml"), content);
    QCOMPARE(readDeviceType(path("dt.xml")), expected);
    QFile::remove(path("dt.xml"));
}

// Builds a main() without a GUI application, so the tests run without a display. The .moc include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestProjectFiles)
#include "tst_project_files.moc"
