// SW48260 --diff A B: the differences in the editors' terms, the exit code, and the JSON document
// that states the same lines.
#include "shell/tests/command_line_runs.h"

#include "image/configuration_image.h"
#include "image/device_param_image.h"
#include "project/configuration_files.h"
#include "project/pdo_cells.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

using Cells = QList<QStringList>;

// The configuration A of every case; a case gives B as changes to it.
struct Configuration {
    // Element and value joined by an equals sign; elements not named here keep their default.
    QStringList parGen = {"Device_Type=1", "CAN_ID=37", "ETH_IP4=20", "EN_GAT=0"}; // on the defaults
    // The cells are Cob-ID, Dimension, TimeOut and Mnemonic.
    Cells rpdo = {{"0x1a5", "4", "100", "Speed"}, {"0x181", "8", "0", ""}};
    // The cells are Cob-ID, Dimension, OnTimer, Timer and Mnemonic. The second row keeps a Timer
    // of 250 although its OnTimer is N; the bank2.bin cases depend on that.
    Cells tpdo = {{"0x201", "2", "Y", "500", "Out"}, {"0x202", "1", "N", "250", ""}};
};

} // namespace
// Lets a Configuration be a column of test data. The macro specialises a Qt template and has to
// stand outside the unnamed namespace, which is therefore closed and opened again around it.
Q_DECLARE_METATYPE(Configuration)
namespace {

// The pairs are appended to those of A and applied in order, so a later one wins: CAN_ID=45
// replaces CAN_ID=37. A table that is given replaces A's table as a whole; one left out stays as
// in A.
Configuration with(QStringList parGen, std::optional<Cells> rpdo = {}, std::optional<Cells> tpdo = {}) {
    Configuration c;
    c.parGen += parGen;
    if (rpdo)
        c.rpdo = *rpdo;
    if (tpdo)
        c.tpdo = *tpdo;
    return c;
}

bool writeFolder(const QString &dir, const Configuration &c) {
    ParGenValues v = ParGenValues::defaults();
    // Everything after the first equals sign is the value, even text that is no number such as
    // abc.
    for (const QString &pair : c.parGen)
        v.set(ParGen::Index(ParGen::indexOf(pair.section('=', 0, 0))), pair.section('=', 1));
    QList<PdoRow> r, t;
    for (const QStringList &cells : c.rpdo)
        r << rpdoRowOfCells(cells);
    for (const QStringList &cells : c.tpdo)
        t << tpdoRowOfCells(cells);
    // The bin folder belongs to a complete configuration: without it --check would report an
    // error. The first step that fails ends the chain.
    return QDir().mkpath(dir + "/bin") && writeParGen(dir + "/ParGen.xml", v) &&
           writeRpdoFile(dir + "/rpdodef.xml", r) && writeTpdoFile(dir + "/Transmit_Pdo.xml", t);
}

// The folder's bank.bin or bank2.bin, "read back" with erased bytes after it as a device gives it.
QString imageOf(QTemporaryDir &tmp, const QString &dir, const QString &form) {
    // The image is built from the files on disk, so the folder must have been written before.
    const ConfigurationFiles files = ConfigurationFiles::read(dir);
    QByteArray image;
    QString why;
    // Covers both "bank.bin" and "bank.bin read back"; "bank2.bin" does not begin this way and
    // takes the other branch.
    if (form.startsWith("bank.bin")) {
        // A folder that does not build gives an empty path, which the callers check; the reason is
        // dropped.
        if (!Create_Bank(files, image, &why))
            return {};
    } else {
        image = DeviceParamImage().Create_Bank2(files);
    }
    // Fills the image up to 4096 bytes with 0xFF, the value of erased flash. The comparison has to
    // find the end of the content by itself.
    if (form.endsWith("read back"))
        image += QByteArray(4096 - image.size(), '\xff');
    // The file is named after the folder, B.bin for B, so a second image of the same folder
    // overwrites the first.
    return writeTemp(tmp, QFileInfo(dir).fileName() + ".bin", image);
}

// B as the case gives it: the folder, one of its images (read back: erased bytes after it), or
// something that is not a configuration.
QString sideB(QTemporaryDir &tmp, const QString &form, const Configuration &b) {
    // Returns the path to pass as B, or an empty string if the set-up failed. The forms that need
    // no configuration return before the folder B is written.
    const QString dir = tmp.filePath("B");
    // A path that is not created, which is the point of the case.
    if (form == "missing")
        return tmp.filePath("nothing here");
    if (form == "empty folder")
        return QDir().mkpath(tmp.filePath("empty")) ? tmp.filePath("empty") : QString();
    if (form == "not an image")
        return writeTemp(tmp, "notes.bin", "these are notes, not an image");
    if (!writeFolder(dir, b))
        return {};
    if (form == "bad XML") {
        // Opening for writing empties the valid table just written, and the unclosed row then
        // makes it malformed XML. The file is flushed and closed on return, before the command
        // reads it.
        QFile f(dir + "/rpdodef.xml");
        return f.open(QIODevice::WriteOnly) && f.write("<rpdodef><row") > 0 ? dir : QString();
    }
    if (form == "folder")
        return dir;
    return imageOf(tmp, dir, form);
}

// Expected in the comparisons with a bank2.bin, whether or not the mnemonics differ.
const QString kNotInBank2 = "not compared, not in bank2.bin: Mnemonic";
// The fields a bank.bin has no place for. B may differ in them and still count as the same, so the
// line tells the user what was left out.
const QString kNotInBank =
    "not compared, not in bank.bin: Device_Type, ETH_GAT1, ETH_GAT2, ETH_GAT3, ETH_GAT4, "
    "EN_GAT, TimeOut, OnTimer, Timer, Mnemonic";

} // namespace

// The tests write their own folders A and B into a new temporary folder, so their order does not
// matter. Only the last one starts the real program; the others run the command in the test
// process.
class TestDiffCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compares_in_the_editors_terms_data();
    void compares_in_the_editors_terms();
    void every_element_is_compared_by_name_data();
    void every_element_is_compared_by_name();
    void a_folder_that_does_not_build_is_compared_as_written();
    void json_gives_the_facts_of_each_line();
    void check_prints_json_too();
    void the_program_exits_as_the_comparison_says();
};

void TestDiffCommand::compares_in_the_editors_terms_data() {
    QTest::addColumn<Configuration>("b");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines"); // standard output, or standard error for exit 2

    const Configuration a;
    QTest::newRow("same") << a << "folder" << 0 << QStringList{"same"};
    // Values are compared by meaning: 0x25 = 37, $14 = 20, 421 = 0x1a5, 385 = 0x181, 513 = 0x201,
    // 0x64 = 100 and 0xFA = 250. A small y counts as Y, and an empty OnTimer as N.
    QTest::newRow("hex and decimal written for the same numbers")
        << with({"CAN_ID=0x25", "ETH_IP4=$14"}, Cells{{"421", "4", "0x64", "Speed"}, {"385", "8", "0", ""}},
                Cells{{"513", "0x2", "y", "500", "Out"}, {"0x202", "1", "", "0xFA", ""}})
        << "folder" << 0 << QStringList{"same"};
    // A new order is mentioned but is not a difference, so the result is still "same" with exit
    // code 0.
    QTest::newRow("reordered rows") << with({},
                                            Cells{{"0x181", "8", "0", ""}, {"0x1a5", "4", "100", "Speed"}})
                                    << "folder" << 0
                                    << QStringList{"rpdodef.xml: row order 0x1a5, 0x181 -> 0x181, 0x1a5",
                                                   "same"};
    // Rows are paired by Cob-ID and then compared field by field, one line and one count for each
    // field that differs.
    QTest::newRow("a receive row's fields")
        << with({}, Cells{{"0x1a5", "6", "200", "Speed 2"}, {"0x181", "8", "0", ""}}) << "folder" << 1
        << QStringList{"rpdodef.xml 0x1a5: Dimension 4 -> 6", "rpdodef.xml 0x1a5: TimeOut 100 -> 200",
                       "rpdodef.xml 0x1a5: Mnemonic \"Speed\" -> \"Speed 2\"", "3 differences"};
    // Text stands in quotes and numbers do not. The line break in the mnemonic is printed as \n,
    // since a real one would split the entry in two.
    QTest::newRow("a transmit row's fields")
        << with({}, {}, Cells{{"0x201", "3", "N", "600", "Out"}, {"0x202", "1", "N", "250", "x\ny"}})
        << "folder" << 1
        << QStringList{"Transmit_Pdo.xml 0x201: Dimension 2 -> 3",
                       "Transmit_Pdo.xml 0x201: OnTimer \"Y\" -> \"N\"",
                       "Transmit_Pdo.xml 0x201: Timer 500 -> 600",
                       "Transmit_Pdo.xml 0x202: Mnemonic \"\" -> \"x\\ny\"", "4 differences"};
    // A changed Cob-ID cannot be paired, so it shows as one row removed and another added,
    // counting 2. All fields of the row are given in its one line.
    QTest::newRow("a row added and one removed")
        << with({}, Cells{{"0x1a5", "4", "100", "Speed"}, {"0x300", "2", "0", "new"}}) << "folder" << 1
        << QStringList{"rpdodef.xml 0x181: removed, Dimension 8, TimeOut 0, Mnemonic \"\"",
                       "rpdodef.xml 0x300: added, Dimension 2, TimeOut 0, Mnemonic \"new\"", "2 differences"};
    // Two rows may share a Cob-ID; the number sign tells which one is meant. The first 0x181 pairs
    // with A's row, so only the second is new.
    QTest::newRow("a second row of one Cob-ID")
        << with({}, Cells{{"0x1a5", "4", "100", "Speed"}, {"0x181", "8", "0", ""}, {"0x181", "1", "0", ""}})
        << "folder" << 1
        << QStringList{"rpdodef.xml 0x181 #2: added, Dimension 1, TimeOut 0, Mnemonic \"\"", "1 difference"};
    // EN_GAT is 0 in both folders, but between folders the address counts as it is written.
    // Against an image the same change is no difference.
    QTest::newRow("the gateway addresses of a switched-off gateway, as written")
        << with({"ETH_GAT4=254"}) << "folder" << 1
        << QStringList{"ETH_GAT4: 1 -> 254 (GATEWAY)", "1 difference"};

    // Images: only what the image holds, the folder as the image would hold it.
    QTest::newRow("its own bank2.bin") << a << "bank2.bin" << 0 << QStringList{kNotInBank2, "same"};
    QTest::newRow("its own bank.bin") << a << "bank.bin" << 0 << QStringList{kNotInBank, "same"};
    // The 0xFF bytes after the content must neither count as differences nor keep the image from
    // being recognised.
    QTest::newRow("bank2.bin read back, padded")
        << a << "bank2.bin read back" << 0 << QStringList{kNotInBank2, "same"};
    QTest::newRow("bank.bin read back, padded")
        << a << "bank.bin read back" << 0 << QStringList{kNotInBank, "same"};
    // The mnemonic changed as well, from "Speed" to "other", but bank2.bin does not hold it, so
    // the count is 2 and not 3.
    QTest::newRow("bank2.bin of another node ID and Dimension")
        << with({"CAN_ID=45"}, Cells{{"0x1a5", "6", "100", "other"}, {"0x181", "8", "0", ""}}) << "bank2.bin"
        << 1
        << QStringList{"CAN_ID: 37 -> 45 (Device ID)", "rpdodef.xml 0x1a5: Dimension 4 -> 6", kNotInBank2,
                       "2 differences"};
    // 0x202 has its OnTimer on N, so its Timer of 250 in A and 0 in B come to the same in the
    // image. The same goes for a gateway address while EN_GAT is 0.
    QTest::newRow("bank2.bin: a timer that is off, and a gateway switched off")
        << with({"ETH_GAT4=254"}, {}, Cells{{"0x201", "2", "Y", "500", "Out"}, {"0x202", "1", "N", "0", ""}})
        << "bank2.bin" << 0 << QStringList{kNotInBank2, "same"};
    // In the image a timer that is switched off shows as Timer 0, so changing OnTimer from Y to N
    // reads as 500 -> 0.
    QTest::newRow("bank2.bin: a timer switched off")
        << with({}, {}, Cells{{"0x201", "2", "N", "500", "Out"}, {"0x202", "1", "N", "250", ""}})
        << "bank2.bin" << 1
        << QStringList{"Transmit_Pdo.xml 0x201: Timer 500 -> 0", kNotInBank2, "1 difference"};
    // Device_Type, EN_GAT and a TimeOut differ here, and all three are in the list of what
    // bank.bin leaves out.
    QTest::newRow("bank.bin does not hold the timings, the gateway or the generation")
        << with({"Device_Type=0", "EN_GAT=1"}, Cells{{"0x1a5", "4", "7", "Speed"}, {"0x181", "8", "0", ""}})
        << "bank.bin" << 0 << QStringList{kNotInBank, "same"};
    // Only Dimension is given for the removed row; its TimeOut and Mnemonic are not in a bank.bin
    // and so are not compared.
    QTest::newRow("bank.bin, a row removed")
        << with({}, Cells{{"0x1a5", "4", "100", "Speed"}}) << "bank.bin" << 1
        << QStringList{"rpdodef.xml 0x181: removed, Dimension 8", kNotInBank, "1 difference"};

    // From here on B cannot be read. Exit code 2 keeps that apart from 1, which means that
    // differences were found.
    QTest::newRow("missing") << a << "missing" << 2 << QStringList{"no such file or folder"};
    QTest::newRow("not an image") << a << "not an image" << 2 << QStringList{"not a configuration image"};
    QTest::newRow("not a configuration folder")
        << a << "empty folder" << 2 << QStringList{"not a configuration folder"};
    QTest::newRow("a file that is not XML") << a << "bad XML" << 2 << QStringList{"rpdodef.xml: "};
}

void TestDiffCommand::compares_in_the_editors_terms() {
    QFETCH(Configuration, b);
    QFETCH(QString, form);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A is the plain Configuration in all cases; only B changes.
    QVERIFY(writeFolder(tmp.filePath("A"), Configuration()));
    const QString pathB = sideB(tmp, form, b);
    QVERIFY(!pathB.isEmpty());

    // The comparison runs twice, as text and as JSON, and both must give the same exit code and
    // the same lines.
    const Outcome text = runInProcess({"--diff", tmp.filePath("A"), pathB});
    QCOMPARE(text.code, code);
    const Outcome json = runInProcess({"--diff", "--json", tmp.filePath("A"), pathB});
    QCOMPARE(json.code, code);
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Standard error stays empty with --json even when B cannot be read: the failure is an entry
    // of the document.
    QCOMPARE(json.err, QString());
    QCOMPARE(doc.value("version").toInt(), 1);
    QCOMPARE(doc.value("command").toString(), "diff");
    QCOMPARE(doc.value("exitCode").toInt(), code);
    QStringList texts;
    for (const QJsonValue &e : doc.value("entries").toArray())
        texts << e.toObject().value("text").toString();

    // A is readable in these cases, so the only entry has to blame B. As text it goes to standard
    // error after the program's name, and standard output stays empty.
    if (code == 2) {
        QCOMPARE(text.out, QString());
        QCOMPARE(texts.size(), 1);
        // The expected text is only a part of the message, as the rest depends on the temporary
        // path or the XML parser.
        QVERIFY2(texts.first().startsWith("cannot read B: ") && texts.first().contains(lines.first()),
                 qPrintable(texts.first()));
        QCOMPARE(text.err, "SW48260: " + texts.first() + '\n');
        QCOMPARE(doc.value("entries").toArray().first().toObject().value("side").toString(), "B");
        return;
    }
    QCOMPARE(text.err, QString());
    // The last line ends in a line break, so the empty part after it is dropped.
    QCOMPARE(text.out.split('\n', Qt::SkipEmptyParts), lines);
    QCOMPARE(texts, lines);
    QCOMPARE(doc.value("outcome").toString(), code == 0 ? "same" : "different");
    // The kind is the form's first word: "bank2.bin read back" becomes "bank2.bin", as padding
    // does not make another kind of image.
    QCOMPARE(doc.value("b").toObject().value("kind").toString(),
             form == "folder" ? QString("folder") : form.section(' ', 0, 0));
}

void TestDiffCommand::every_element_is_compared_by_name_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("value");
    // A value each that the editors accept and that differs from A's.
    const QStringList values = {"0",   "45",  "5",   "1",   "1",  "30", "2000", "10",  "11", "12",  "21",
                                "254", "254", "254", "128", "10", "1",  "1",    "254", "0",  "502", "1"};
    for (int i = 0; i < ParGen::Count; ++i)
        QTest::newRow(qPrintable(ParGen::names()[i])) << ParGen::names()[i] << values[i];
}

// Each element changed, alone, in the folder and in the image that holds it.
void TestDiffCommand::every_element_is_compared_by_name() {
    QFETCH(QString, element);
    QFETCH(QString, value);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The gateway is switched on because bank2.bin does not tell gateway addresses apart while
    // EN_GAT is 0, and those cases would then find no difference.
    Configuration a = with({"EN_GAT=1", "CAN_NetStart=0", "CAN_Start=0"});
    QVERIFY(writeFolder(tmp.filePath("A"), a));
    // The tested element comes last and so overrides an earlier pair of the same name: for EN_GAT
    // the value goes from 1 back to 0.
    const Configuration b = with({"EN_GAT=1", "CAN_NetStart=0", "CAN_Start=0", element + "=" + value});
    QVERIFY(writeFolder(tmp.filePath("B"), b));
    // The two images become A.bin and B.bin, so neither overwrites the other.
    const QString imageA = imageOf(tmp, tmp.filePath("A"), "bank2.bin");
    const QString imageB = imageOf(tmp, tmp.filePath("B"), "bank2.bin");
    QVERIFY(!imageA.isEmpty() && !imageB.isEmpty());
    QList<QStringList> pairs = {{tmp.filePath("A"), tmp.filePath("B")}, {imageA, tmp.filePath("B")}};
    // bank2.bin names its generation, whatever the folder it was built from says.
    if (element != "Device_Type")
        pairs << QStringList{tmp.filePath("A"), imageB};
    for (const QStringList &sides : pairs) {
        const Outcome o = runInProcess({"--diff", sides[0], sides[1]});
        QCOMPARE(o.code, 1);
        const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
        // The line must name the element and end its change with the new value and a label, such
        // as CAN_ID: 37 -> 45 (Device ID).
        QVERIFY2(lines.first().startsWith(element + ": ") && lines.first().contains(" -> " + value + " ("),
                 qPrintable(sides.join(" ") + ": " + o.out));
        // Exactly one: the change must not show up under a second element. With an image on one
        // side, the line on what is not compared stands in between.
        QCOMPARE(lines.last(), "1 difference");
    }
}

void TestDiffCommand::a_folder_that_does_not_build_is_compared_as_written() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // abc is no number, so A can be written as files but not turned into a bank.bin.
    QVERIFY(writeFolder(tmp.filePath("A"), with({"CAN_ID=abc"})));
    QVERIFY(writeFolder(tmp.filePath("B"), Configuration()));
    const QString image = imageOf(tmp, tmp.filePath("B"), "bank.bin");
    QVERIFY(!image.isEmpty());
    const Outcome o = runInProcess({"--diff", tmp.filePath("A"), image});
    QCOMPARE(o.code, 1);
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    // The value that is no number is shown as quoted text next to the image's 37. value() gives an
    // empty string for a missing line, so a short output fails the comparison instead of stopping
    // the test program.
    QCOMPARE(lines.value(0), "CAN_ID: \"abc\" -> 37 (Device ID)");
    // The reason for the failed build stands in the brackets; the test checks the words around it
    // and leaves the reason open.
    QVERIFY2(lines.value(2).startsWith("A does not build into a bank.bin (") &&
                 lines.value(2).endsWith("); compared as its files are written"),
             qPrintable(o.out));
    QCOMPARE(lines.value(3), "1 difference");
}

void TestDiffCommand::json_gives_the_facts_of_each_line() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(writeFolder(tmp.filePath("A"), Configuration()));
    // One changed element and one added row, so the counted entries and the summary can be told
    // apart: three entries, two differences.
    QVERIFY(writeFolder(tmp.filePath("B"), with({"ETH_Port=10002"}, Cells{{"0x1a5", "4", "100", "Speed"},
                                                                          {"0x181", "8", "0", ""},
                                                                          {"0x300", "2", "0", "new"}})));
    // The option stands after the two paths here and before them in the test above; both places
    // must work.
    const Outcome o = runInProcess({"--diff", tmp.filePath("A"), tmp.filePath("B"), "--json"});
    QCOMPARE(o.code, 1);
    const QJsonObject doc = QJsonDocument::fromJson(o.out.toUtf8()).object();
    QCOMPARE(doc.value("schema").toString(), "sw48260-result");
    QCOMPARE(doc.value("program").toString(), "SW48260");
    QCOMPARE(doc.value("a").toObject().value("kind").toString(), "folder");
    const QJsonArray entries = doc.value("entries").toArray();
    QCOMPARE(entries.size(), 3);
    const QJsonObject changed = entries.at(0).toObject();
    QCOMPARE(changed.value("kind").toString(), "changed");
    QCOMPARE(changed.value("file").toString(), "ParGen.xml");
    QCOMPARE(changed.value("field").toString(), "ETH_Port");
    QCOMPARE(changed.value("label").toString(), "Port");
    // Values are strings even when they are numbers, as an element may hold text that is no
    // number.
    QCOMPARE(changed.value("a").toString(), "10001");
    QCOMPARE(changed.value("b").toString(), "10002");
    const QJsonObject added = entries.at(1).toObject();
    QCOMPARE(added.value("kind").toString(), "added");
    QCOMPARE(added.value("file").toString(), "rpdodef.xml");
    QCOMPARE(added.value("row").toString(), "0x300");
    QCOMPARE(added.value("values").toObject().value("Dimension").toString(), "2");
    // The quotes belong to the value, just as in the line of text.
    QCOMPARE(added.value("values").toObject().value("Mnemonic").toString(), "\"new\"");
    QCOMPARE(entries.at(2).toObject().value("kind").toString(), "summary");
    // The summary is an entry too but does not count itself; its count is a JSON number, not a
    // string.
    QCOMPARE(entries.at(2).toObject().value("differences").toInt(), 2);
}

void TestDiffCommand::check_prints_json_too() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // 200 is no valid CAN_ID, so the check finds an error and exits with 1.
    QVERIFY(writeFolder(tmp.filePath("A"), with({"CAN_ID=200"})));
    const Outcome text = runInProcess({"--check", tmp.filePath("A")});
    const Outcome json = runInProcess({"--check", "--json", tmp.filePath("A")});
    QCOMPARE(text.code, 1);
    QCOMPARE(json.code, 1);
    const QJsonObject doc = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(doc.value("command").toString(), "check");
    QCOMPARE(doc.value("outcome").toString(), "errors");
    QCOMPARE(doc.value("exitCode").toInt(), 1);
    QStringList texts;
    for (const QJsonValue &e : doc.value("entries").toArray())
        texts << e.toObject().value("text").toString();
    // The entries repeat the lines of the text form in the same order.
    QCOMPARE(texts, text.out.split('\n', Qt::SkipEmptyParts));
    const QJsonObject first = doc.value("entries").toArray().first().toObject();
    QCOMPARE(first.value("kind").toString(), "error");
    QCOMPARE(first.value("file").toString(), "ParGen.xml");
    QCOMPARE(first.value("element").toString(), "CAN_ID");

    QVERIFY(writeFolder(tmp.filePath("B"), Configuration()));
    // A folder without findings gives exit code 0 and a document with an empty list, not an empty
    // output.
    const Outcome clean = runInProcess({"--check", tmp.filePath("B"), "--json"});
    QCOMPARE(clean.code, 0);
    const QJsonObject cleanDoc = QJsonDocument::fromJson(clean.out.toUtf8()).object();
    QCOMPARE(cleanDoc.value("outcome").toString(), "clean");
    QVERIFY(cleanDoc.value("entries").toArray().isEmpty());
}

// Runs the built program itself, so the result of the comparison must also arrive as the exit code
// of the process.
void TestDiffCommand::the_program_exits_as_the_comparison_says() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(writeFolder(tmp.filePath("A"), Configuration()));
    QVERIFY(writeFolder(tmp.filePath("B"), with({"CAN_ID=45"})));
    const Outcome same = runProgram({"--diff", tmp.filePath("A"), tmp.filePath("A")});
    QCOMPARE(same.code, 0);
    // The double dash ends the options; what follows is taken as paths, even if it begins with a
    // dash.
    const Outcome different = runProgram({"--diff", "--", tmp.filePath("A"), tmp.filePath("B")});
    QCOMPARE(different.code, 1);
    QVERIFY2(different.out.startsWith("CAN_ID: 37 -> 45 (Device ID)\n"), qPrintable(different.out));
    // With one path only there is nothing to compare, and the command exits with 2 as for an
    // unreadable side.
    const Outcome wrong = runProgram({"--diff", tmp.filePath("A")});
    QCOMPARE(wrong.code, 2);
    QVERIFY(wrong.err.contains("--diff needs two"));
}

QTEST_GUILESS_MAIN(TestDiffCommand)
#include "tst_diff_command.moc"
