/*
 * Checks how the saved settings are turned into XML and back. Parsing is tested first on byte
 * strings alone, with a table of documents and the values each must yield, then writing, then both
 * together as a round trip. The last tests go through real files in a temporary folder, which is
 * deleted when the test function ends. One constant, Written, serves both as parser input and as
 * the exact output expected from settingsXml and Save_Setting, so a change to the format must be
 * made there too.
 */
#include "core/app_state.h"
#include "shell/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The literals join without any separator, so this is one line with no blanks between elements.
// Output is compared with it byte for byte; element order, spelling and the 1 for a set flag all
// count.
const QByteArray Written = "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
                           "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                           "<lastlang><language>Deutsch</language></lastlang>"
                           "<lastinternet><enable_internet>1</enable_internet>"
                           "<enable_update>1</enable_update></lastinternet></Conf_Settings>";

// A file that cannot be opened yields an empty array, so a comparison with expected content fails
// instead of passing unnoticed. The file is opened without text mode, so line ends are not
// translated.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data();
    void reads();
    void not_xml_counts_as_missing_data();
    void not_xml_counts_as_missing();
    void writes_one_line_in_order();
    void writes_empty_texts_and_round_trips();
    void characters_xml_cannot_hold_are_left_out();
    void missing_file();
    void failed_write_keeps_old_file_and_says_why();
    void save_setting_writes_beside_settings_dir();
};

void TestSettingsFile::reads_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");

    // The address expected whenever a document holds none. The rows below likewise expect an empty
    // project name, English, and both flags off for values that are absent.
    const QString ip = "192.168.2.205";
    QTest::newRow("as written") << Written << "Plant A"
                                << "10.0.0.7"
                                << "Deutsch" << true << true;
    QTest::newRow("declaration before root")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Written << "Plant A"
        << "10.0.0.7"
        << "Deutsch" << true << true;
    QTest::newRow("comment before root") << "<!-- saved by hand -->\n" + Written << "Plant A"
                                         << "10.0.0.7"
                                         << "Deutsch" << true << true;
    // A flag missing from a group that is present is off, while its neighbour is still read.
    QTest::newRow("only enable_internet")
        << QByteArray("<Conf_Settings><lastinternet><enable_internet>1</enable_internet></lastinternet>"
                      "</Conf_Settings>")
        << "" << ip << "English" << true << false;
    QTest::newRow("no lastlang") << QByteArray(
                                        "<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"
                                        "<lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd>"
                                        "</Conf_Settings>")
                                 << "P"
                                 << "1.2.3.4"
                                 << "English" << false << false;
    QTest::newRow("empty projectname") << QByteArray("<Conf_Settings><lastproj><projectname/></lastproj>"
                                                     "</Conf_Settings>")
                                       << "" << ip << "English" << false << false;
    // Just the text 1 switches a flag on: neither 01, which is numerically equal, nor the word
    // true does.
    QTest::newRow("flags other than 1")
        << QByteArray("<Conf_Settings><lastinternet><enable_internet>01</enable_internet>"
                      "<enable_update>true</enable_update></lastinternet></Conf_Settings>")
        << "" << ip << "English" << false << false;
    // Flag text is not trimmed before the comparison, so a blank followed by 1 reads as off.
    QTest::newRow("flag with blank") << QByteArray("<Conf_Settings><lastinternet><enable_internet> 1"
                                                   "</enable_internet></lastinternet></Conf_Settings>")
                                     << "" << ip << "English" << false << false;
    // Groups are found by name, not by position, and the name of the root element is not checked.
    QTest::newRow("groups in other order, other root name")
        << QByteArray("<Other><lastlang><language>Italiano</language></lastlang>"
                      "<lastproj><projectname>Q</projectname></lastproj></Other>")
        << "Q" << ip << "Italiano" << false << false;
    // With a repeated group the first one wins: A is kept and B ignored.
    QTest::newRow("first of two groups") << QByteArray("<C><lastlang><language>A</language></lastlang>"
                                                       "<lastlang><language>B</language></lastlang></C>")
                                         << "" << ip << "A" << false << false;
    // A value that holds an element instead of plain text reads as empty, without failing the
    // document: the address after it is still picked up.
    QTest::newRow("value with child element")
        << QByteArray("<C><lastproj><projectname><b>x</b></projectname></lastproj>"
                      "<lastipadd><ipaddress>1.1.1.1</ipaddress></lastipadd></C>")
        << ""
        << "1.1.1.1"
        << "English" << false << false;
    QTest::newRow("cdata and entities")
        << QByteArray("<C><lastproj><projectname><![CDATA[A<B]]></projectname>"
                      "</lastproj><lastlang><language>R&amp;D</language></lastlang></C>")
        << "A<B" << ip << "R&D" << false << false;
    // The address is neither trimmed nor normalised; the leading zeros and the trailing blank both
    // survive.
    QTest::newRow("address kept as typed")
        << QByteArray("<C><lastipadd><ipaddress>192.168.002.205 </ipaddress>"
                      "</lastipadd></C>")
        << ""
        << "192.168.002.205 "
        << "English" << false << false;
    // A value element counts just inside its own group, so P directly under the root is passed
    // over.
    QTest::newRow("value element outside its group")
        << QByteArray("<C><projectname>P</projectname></C>") << "" << ip << "English" << false << false;
}

void TestSettingsFile::reads() {
    QFETCH(QByteArray, xml);
    const std::optional<Settings> s = parseSettings(xml);
    // Must come before the values are used, since dereferencing an empty optional is undefined. A
    // failed QVERIFY leaves the function at once.
    QVERIFY(s.has_value());
    QTEST(s->Project_Name, "project");
    QTEST(s->Last_IP, "ip");
    QTEST(s->Language_Name, "language");
    QTEST(s->Enable_Internet, "internet");
    QTEST(s->Enable_Update, "update");
}

void TestSettingsFile::not_xml_counts_as_missing_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unclosed") << QByteArray("<Conf_Settings><lastproj>");
    QTest::newRow("mismatched") << QByteArray("<Conf_Settings></Other>");
    // The length is given because the first byte is zero: without it the array would end there and
    // repeat the empty case.
    QTest::newRow("binary") << QByteArray("\x00\xFF\xFE<\x01", 5);
    // Each element is well formed by itself, but an XML document may have just one root.
    QTest::newRow("two roots") << QByteArray("<a/><b/>");
}

void TestSettingsFile::not_xml_counts_as_missing() {
    QFETCH(QByteArray, xml);
    QVERIFY(!parseSettings(xml).has_value());
}

void TestSettingsFile::writes_one_line_in_order() {
    // Positional initialisation: project name, address, language, internet flag, update flag.
    // Reordering the fields of Settings would silently shift these values.
    const Settings s{"Plant A", "10.0.0.7", "Deutsch", true, true};
    QCOMPARE(settingsXml(s), Written);
}

void TestSettingsFile::writes_empty_texts_and_round_trips() {
    // The two flags differ so that a swap of them would show in the 0 and 1 checked below.
    const Settings empty{"", "", "English", false, true};
    const QByteArray xml = settingsXml(empty);
    QVERIFY(xml.contains("<projectname/>"));
    QVERIFY(xml.contains("<enable_internet>0</enable_internet><enable_update>1</enable_update>"));
    QVERIFY(!xml.contains('\n'));

    // Mixes characters that XML must escape with letters outside ASCII, so both the escaping and
    // the encoding have to survive the round trip.
    const Settings odd{QString::fromUtf8("R&D <\u00C4> \"x\""), "1.2.3.4", QString::fromUtf8("\u65E5\u672C"),
                       false, false};
    const std::optional<Settings> back = parseSettings(settingsXml(odd));
    QVERIFY(back.has_value());
    QCOMPARE(back->Project_Name, odd.Project_Name);
    QCOMPARE(back->Language_Name, odd.Language_Name);
    QCOMPARE(back->Last_IP, odd.Last_IP);
}

void TestSettingsFile::characters_xml_cannot_hold_are_left_out() {
    // Mixes characters to drop with ones to keep. U+0001, U+FFFE and the lone surrogate U+D800 are
    // not allowed in XML. The emoji is also stored as two surrogates, but as a valid pair it must
    // stay.
    const QString name = QStringLiteral("A") + QChar(0x01) + QStringLiteral("B\r\nC") + QChar(0xFFFE) +
                         QString::fromUtf8("\U0001F600") + QChar(0xD800);
    const std::optional<Settings> back =
        parseSettings(settingsXml(Settings{name, "1.2.3.4", "Deutsch", true, false}));
    QVERIFY(back.has_value());
    // The carriage return is part of the check: an XML parser turns a literal CR LF into LF, so it
    // survives only if written as a character reference.
    QCOMPARE(back->Project_Name, QString::fromUtf8("AB\r\nC\U0001F600"));
    QCOMPARE(back->Language_Name, QStringLiteral("Deutsch"));
    QVERIFY(back->Enable_Internet);
}

void TestSettingsFile::missing_file() {
    QTemporaryDir dir;
    QVERIFY(!readSettingsFile(dir.filePath("Fabrikor.xml")).has_value());
}

void TestSettingsFile::failed_write_keeps_old_file_and_says_why() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder where the file must go.
    QVERIFY(QDir(dir.path()).mkdir("Fabrikor.xml"));
    QString error;
    // The folder of the same name blocks the write whatever rights the test runs with.
    QVERIFY(!writeSettingsFile(dir.filePath("Fabrikor.xml"), Settings{}, &error));
    QVERIFY2(error.contains("Fabrikor.xml"), qPrintable(error));
    // The failed write must not have removed or replaced what stood at the target path.
    QVERIFY(QFileInfo(dir.filePath("Fabrikor.xml")).isDir());

    // A folder that does not exist.
    error.clear();
    // The error text was cleared first, so a message found now comes from this second failure.
    QVERIFY(!writeSettingsFile(dir.filePath("no/such/Fabrikor.xml"), Settings{}, &error));
    QVERIFY(!error.isEmpty());
}

void TestSettingsFile::save_setting_writes_beside_settings_dir() {
    QTemporaryDir dir;
    AppState state;
    state.settingsDir = dir.path();
    state.Project_Name = "Plant A";
    state.Project_Dir.clear(); // a remembered name is written even when not active
    state.Last_IP = "10.0.0.7";
    state.Language_Name = "Deutsch";
    state.Enable_Internet = true;
    state.Enable_Update = true;
    // The file is created directly inside settingsDir under its fixed name, and no other setup of
    // the state is needed.
    QVERIFY(Save_Setting(state));
    QCOMPARE(readAll(dir.filePath("Fabrikor.xml")), Written);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
