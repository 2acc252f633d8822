// SW48260 --report: the report read back as its reader sees it (the PDF through pdftotext, the
// HTML through an XML parser), its verdicts, its refusals and a full disk.
#include "shell/tests/command_line_runs.h"

#include "common/testing/full_disk.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Folder of the fixtures: the sample configuration, the update logs and the fleet report.
const QString kData = QStringLiteral(SW_REPORT_DATA);

// A copy of the sample configuration, with its bin folder, in a folder of the test's own.
QString copyConfiguration(QTemporaryDir &tmp, const QString &name = QStringLiteral("Line4_Press")) {
    // The bin folder is made but left empty, so a test can tell whether the program wrote into it.
    // QFile::copy does not overwrite, so a second call with the same name in the same folder
    // returns an empty string, as does a file that cannot be copied.
    const QString dir = tmp.filePath(name);
    QDir().mkpath(dir + QStringLiteral("/bin"));
    for (const QString &file : {"ParGen.xml", "rpdodef.xml", "Transmit_Pdo.xml"})
        if (!QFile::copy(kData + QStringLiteral("/Line4_Press/") + file, dir + u'/' + file))
            return {};
    return dir;
}

// The text of pages first to last (0: to the end), as a reader of the PDF gets it.
QString pdfText(const QString &pdf, int first = 1, int last = 0) {
    // Without -l pdftotext reads on to the last page. The closing "-" sends the text to standard
    // output, from where it is returned.
    QStringList args = {QStringLiteral("-f"), QString::number(first)};
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    // An empty text stands for a failed run, so a search for an expected value then fails and
    // shows it.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns -1 when pdfinfo does not finish in time or prints no page count.
int pdfPages(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(20000))
        return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The words of an XHTML file; false when it is not well formed or reaches beyond itself.
bool htmlText(const QString &path, QString *text, QString *why) {
    // Appends to *text, so the caller passes it in empty. On false, *why holds the reason, except
    // when the file cannot be opened, where it is left untouched.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        // The space keeps the words of neighbouring elements apart: cells holding 385 and
        // Press_Force give "385 Press_Force", not "385Press_Force". It also parts a word that has
        // markup inside it, so a value to be found must stand in one run of text.
        if (xml.isCharacters())
            *text += xml.text().toString() + u' ';
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // Either element makes the file fail, whatever its attributes say.
        if (xml.name() == QLatin1String("link") || xml.name() == QLatin1String("script")) {
            *why = QStringLiteral("a <%1>").arg(xml.name());
            return false;
        }
        if (xml.name() == QLatin1String("img")) {
            const QString src = a.value(QStringLiteral("src")).toString();
            // The picture must be in the src itself as base64. What follows the prefix is decoded
            // and loaded, so a right prefix before broken data is refused too.
            const QString prefix = QStringLiteral("data:image/png;base64,");
            if (!src.startsWith(prefix) ||
                QImage::fromData(QByteArray::fromBase64(src.mid(prefix.size()).toLatin1())).isNull()) {
                *why = QStringLiteral("a picture that is no PNG inside the file");
                return false;
            }
            *text += a.value(QStringLiteral("alt")).toString() + u' ';
        }
    }
    // atEnd() is also true after a parse error, so the loop above ends both ways and this tells
    // them apart.
    if (xml.hasError())
        *why = xml.errorString();
    return !xml.hasError();
}

// What the report's reader finds: the PDF's text or the HTML's words.
QString reportText(const QString &path) {
    // The suffix picks the reader, and a name not ending in .pdf is read as XHTML. A failure comes
    // back as text with its reason, so that the tests, which print the text when a value is
    // missing, show why.
    if (path.endsWith(QLatin1String(".pdf")))
        return pdfText(path);
    QString text, why;
    if (!htmlText(path, &text, &why))
        return QStringLiteral("not well formed: ") + why;
    return text;
}

QString sha256Of(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The hex digits are lower case and the tests compare with case, so the report has to show
    // digests in lower case.
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// An unreadable fixture gives an empty object.
QJsonObject fleetFixture() {
    QFile f(kData + QStringLiteral("/fleet_line4.json"));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

// Gives the paths of files and folders at all depths, hidden ones too. QDirIterator promises no
// order, so they are sorted to let a list taken before a run be compared with one taken after.
// Names are compared this way, not contents.
QStringList filesUnder(const QString &dir) {
    QStringList files;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

// Qt Test calls initTestCase first, and runs a slot once for each row of the slot of the same name
// ending in _data.
class TestReportCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void report_holds_every_value_data();
    void report_holds_every_value();
    void errors_make_it_not_buildable();
    void update_verdicts_data();
    void update_verdicts();
    void fleet_has_a_page_per_device();
    void chosen_language_data();
    void chosen_language();
    void bad_input_writes_nothing_data();
    void bad_input_writes_nothing();
    void full_disk_leaves_nothing();
};

void TestReportCommand::initTestCase() {
    // A skip or a failure in initTestCase keeps the other test slots from running.
    if (qEnvironmentVariable("SW48260_BIN_DIR").isEmpty())
        QSKIP("SW48260_BIN_DIR is not set");
    // pdfPages needs pdfinfo as well, which poppler-utils also brings.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext is missing: scripts/install-deps installs poppler-utils");
}

void TestReportCommand::report_holds_every_value_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("PDF") << "report.pdf";
    QTest::newRow("HTML") << "report.html";
}

// Makes the report in one copy of the configuration and the images in another, then looks for the
// values and the images' digests in the text a reader gets. The run is the same for both formats;
// the checks of the map's page apply to the PDF alone.
void TestReportCommand::report_holds_every_value() {
    QFETCH(QString, file);
    QTemporaryDir tmp;
    const QString dir = copyConfiguration(tmp);
    QVERIFY(!dir.isEmpty());
    const QString out = tmp.filePath(file);
    const Outcome o = runProgram({"--report", dir, out, "--lang", "English"});
    QVERIFY2(o.code == 0, qPrintable(o.err));
    // Built in memory: the configuration's bin folder stays as it was.
    QVERIFY(QDir(dir + "/bin").isEmpty());
    const QString text = reportText(out);

    // The digests of the images --build-images writes, in a copy of the folder.
    QTemporaryDir built;
    // A second copy, because --build-images fills the bin folder that must stay empty in the
    // first.
    const QString copy = copyConfiguration(built);
    QCOMPARE(runProgram({"--build-images", copy}).code, 0);
    // Each string has to be found exactly as written here, in the same case and notation: a Cob-ID
    // listed as 0x190 is not met by 400, nor 385 by 0x181.
    QStringList expected = {"Commissioning report", "Line4_Press", "SW48260 2.102",
                            "Device from May 2014 (with Dip-Switch)", "Commissioning engineer", "Customer",
                            "Buildable: the check found no error",
                            // the communication settings by the editor's labels
                            "Device ID", "127", "Baudrate", "500K", "Set Operational State at Start-Up",
                            "Network Start at Start-up. Delay (s)", "yes, 3", "SDO Client TimeOut (1/10 ms)",
                            "10000", "IP ADDRESS", "192.168.0.5", "SUBNET Mask", "255.255.255.0", "GATEWAY",
                            "192.168.0.1", "10001", "Protocol", "TCP",
                            // both tables, as the editors show them
                            "Cob-ID", "Dimension", "TimeOut (ms)", "On Timer", "Timer (ms)", "Mnemonic", "385",
                            "Press_Force", "386", "Valve_State", "0x190", "Oil_Temp", "250", "513", "Setpoint",
                            "500", "514", "Lamp",
                            // the map and the images
                            "PDO map", "Converter", "8 bytes", "4 bytes", "1 byte", "bank.bin", "bank2.bin",
                            "2560 bytes", sha256Of(copy + "/bin/bank.bin"), sha256Of(copy + "/bin/bank2.bin"),
                            "The check found no problem."};
    for (const QString &value : expected)
        QVERIFY2(text.contains(value), qPrintable(value + "\n" + text));
    QVERIFY(!text.contains("Not buildable"));
    if (file.endsWith(".pdf")) {
        // The map's own page, the last, names every Cob-ID on its arrows.
        const int pages = pdfPages(out);
        // First and last page are the same number, so the text is that of the last page alone.
        const QString map = pdfText(out, pages, pages);
        QVERIFY2(map.startsWith("PDO map"), qPrintable(map));
        for (const QString &cobId : {"PDO map", "385", "386", "0x190", "513", "514"})
            QVERIFY2(map.contains(cobId), qPrintable(map));
    }
    // Nothing beside the report.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
}

// Puts a Device ID of 0, below the allowed 1 to 127, into the copy and expects a report that says
// so, not a refusal.
void TestReportCommand::errors_make_it_not_buildable() {
    QTemporaryDir tmp;
    const QString dir = copyConfiguration(tmp);
    QFile parGen(dir + "/ParGen.xml");
    QVERIFY(parGen.open(QIODevice::ReadOnly));
    // If the element were not found the bytes would stay the same, and the missing "Not buildable"
    // below would show it.
    QByteArray bytes = parGen.readAll().replace("<CAN_ID>127</CAN_ID>", "<CAN_ID>0</CAN_ID>");
    parGen.close();
    // The new content is two bytes shorter, "0" for "127", so the old content has to be cut off or
    // its tail would remain.
    QVERIFY(parGen.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(parGen.write(bytes), bytes.size());
    parGen.close();
    const QString out = tmp.filePath("report.pdf");
    const Outcome o = runProgram({"--report", dir, out, "--lang", "en"});
    // Errors in the configuration do not make the command fail: it exits with 0 and the report
    // carries them.
    QVERIFY2(o.code == 0, qPrintable(o.err));
    // The verdict has to be on the first page, so that page is read alone.
    const QString first = pdfText(out, 1, 1);
    QVERIFY2(first.contains("Not buildable: the configuration has errors"), qPrintable(first));
    // simplified() turns line breaks and runs of spaces into one space, so a sentence wrapped by
    // the page's layout is still found whole.
    const QString all = pdfText(out).simplified();
    QVERIFY2(all.contains("Error CANopen!! Device ID must be between 1 and 127"), qPrintable(all));
    QVERIFY(all.contains("not built: the configuration has errors"));
    // The search minds the case: "Not buildable: the configuration" has a small b and does not
    // match, so this finds the good verdict alone.
    QVERIFY(!all.contains("Buildable: the check"));
}

// Each row names a log, the phrases its report must hold and those it must not. The absent ones
// guard against a report that shows the opposite verdict beside the right one.
void TestReportCommand::update_verdicts_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("passed") << "update_passed.log"
                            << QStringList{"The update ended well.", "IP address 127.0.0.1 (TCP port 2007)",
                                           "TCP_48260_Update 2.102", "2027-01-02 01:48:37", "2027-01-02 01:48:41",
                                           "INIT", "FIRMWARE", "PROJECT", "matched"}
                            << QStringList{"FAILED", "did not end well"};
    // "ended well." with its full stop is the good verdict's ending; "did not end well (exit code
    // 3)." does not contain it.
    QTest::newRow("failed read-back")
        << "update_readback_failed.log"
        << QStringList{"The update did not end well (exit code 3).", "Error After Read", "FAILED",
                       "differs from the read-back first at offset 0x00205",
                       "The device's memory differs from Line4_Press/bin/bank2.bin"}
        << QStringList{"ended well."};
}

void TestReportCommand::update_verdicts() {
    QFETCH(QString, log);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QTemporaryDir tmp;
    const QString dir = copyConfiguration(tmp);
    // Both formats are made from the same folder and log and held to the same phrases, so they
    // cannot differ in the verdict.
    for (const QString &file : {QStringLiteral("report.pdf"), QStringLiteral("report.html")}) {
        const QString out = tmp.filePath(file);
        const Outcome o = runProgram({"--report", dir, out, "--update-log", kData + u'/' + log, "--lang", "en"});
        QVERIFY2(o.code == 0, qPrintable(o.err));
        // Phrases such as the one naming the offset are long enough to be wrapped, so the line
        // breaks are taken out before the search.
        const QString text = reportText(out).simplified();
        for (const QString &p : present)
            QVERIFY2(text.contains(p), qPrintable(file + ": " + p + "\n" + text));
        for (const QString &a : absent)
            QVERIFY2(!text.contains(a), qPrintable(file + ": " + a + "\n" + text));
    }
    // A failed read-back is never shown as matched: the firmware's matched, the project's not.
    if (log.contains("failed")) {
        // The PDF of the loop's first pass is still in the folder.
        const QString text = pdfText(tmp.filePath("report.pdf"));
        QCOMPARE(text.count("matched"), 1);
    }
}

// Finds the fleet's pages by counting those of a report made without the fleet, so the test holds
// whatever number of pages the configuration takes.
void TestReportCommand::fleet_has_a_page_per_device() {
    QTemporaryDir tmp;
    const QString dir = copyConfiguration(tmp);
    const QString out = tmp.filePath("report.pdf");
    const Outcome o = runProgram({"--report", dir, out, "--fleet-report", kData + "/fleet_line4.json", "--lang", "en"});
    QVERIFY2(o.code == 0, qPrintable(o.err));
    // The configuration and its map, the fleet's summary, then each device.
    const QString alone = tmp.filePath("alone.pdf");
    QCOMPARE(runProgram({"--report", dir, alone, "--lang", "en"}).code, 0);
    // Were the report alone 4 pages long, the summary would be page 5, the devices pages 6, 7 and
    // 8, and the whole 8 pages, which is first + 3.
    const int first = pdfPages(alone) + 1;
    QCOMPARE(pdfPages(out), first + 3);
    const QString summary = pdfText(out, first, first).simplified();
    // The three outcomes add up to the number of devices: one ended well, one failed, one was not
    // started.
    for (const QString &s : {"Fleet", "Devices 3", "Ended well 1", "Failed 1", "Not started 1"})
        QVERIFY2(summary.contains(s), qPrintable(summary));
    const QStringList devices = {"192.168.4.11:2007", "192.168.4.12:2007", "192.168.4.13:2007"};
    // The device at index i has page first + 1 + i. Its page must name it and neither of the
    // others, so two devices sharing a page would fail here.
    for (int i = 0; i < devices.size(); ++i) {
        const QString page = pdfText(out, first + 1 + i, first + 1 + i);
        QVERIFY2(page.contains("Device " + devices[i]), qPrintable(page));
        for (int j = 0; j < devices.size(); ++j)
            if (j != i)
                QVERIFY(!page.contains(devices[j]));
    }
    // The digests are taken from the fixture itself, so they follow when it is replaced. Entry 0
    // has to be the device on the first device page.
    const QJsonObject fleet = fleetFixture();
    const QString ok = pdfText(out, first + 1, first + 1);
    QVERIFY(ok.contains(fleet.value("firmware").toObject().value("sha256").toString()));
    QVERIFY(ok.contains(
        fleet.value("entries").toArray().at(0).toObject().value("image").toObject().value("sha256").toString()));
    // The second device is the failed one and the third the one not started, in the order of the
    // list above.
    QVERIFY(pdfText(out, first + 2, first + 2).contains("Error After Read"));
    QVERIFY(pdfText(out, first + 3, first + 3).contains("not started"));
}

void TestReportCommand::chosen_language_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("by name") << "German";
    QTest::newRow("by code") << "de";
}

// The language's name and its code must give the same German report. The last check catches an
// English title left beside the translated words.
void TestReportCommand::chosen_language() {
    QFETCH(QString, code);
    QTemporaryDir tmp;
    const QString dir = copyConfiguration(tmp);
    const QString out = tmp.filePath("bericht.html");
    const Outcome o = runProgram({"--report", dir, out, "--lang", code});
    QVERIFY2(o.code == 0, qPrintable(o.err));
    const QString text = reportText(out);
    for (const QString &word : {"Inbetriebnahmeprotokoll", "Kommunikationseinstellungen", "Gerät"})
        QVERIFY2(text.contains(word), qPrintable(text));
    QVERIFY(!text.contains("Commissioning report"));
}

// The kind selects the branch that spoils the input, and the reason is what standard error must
// contain. A kind without a branch would leave the input good, and the test would fail on the exit
// code.
void TestReportCommand::bad_input_writes_nothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no configuration") << "empty folder" << "no configuration";
    QTest::newRow("no folder") << "missing folder" << "no such folder";
    QTest::newRow("a log not ours") << "foreign log" << "not a log of the updaters";
    QTest::newRow("a log of a read") << "read log" << "tells of no automatic update";
    QTest::newRow("a log of another configuration") << "other log" << "another configuration";
    QTest::newRow("a report not ours") << "foreign report" << "not a fleet's report";
    QTest::newRow("a fleet of another configuration") << "other fleet" << "another configuration";
    QTest::newRow("output is an input") << "output is input" << "which the report reads";
    QTest::newRow("output is the log") << "output is log" << "which the report reads";
    QTest::newRow("neither PDF nor HTML") << "odd suffix" << "a .pdf or an .html file";
    QTest::newRow("a language not shipped") << "unknown language" << "none of the shipped languages";
}

// Starts from a good configuration and a good output name, and lets the branch for the row's kind
// spoil the input. Then the run must exit with 2, name the reason and leave the folder as it was.
void TestReportCommand::bad_input_writes_nothing() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    QString dir = copyConfiguration(tmp);
    QString out = tmp.filePath("report.pdf");
    QStringList extra;
    // Copied for all kinds, though two use it. It is there before the list of files is taken, so
    // it does not disturb the comparison.
    const QString log = tmp.filePath("update.log");
    QFile::copy(kData + "/update_passed.log", log);
    if (kind == "empty folder") {
        dir = tmp.filePath("empty");
        QDir().mkpath(dir);
    } else if (kind == "missing folder") {
        // This path is not created, unlike the empty folder above, so the two refusals can be told
        // apart.
        dir = tmp.filePath("nowhere");
    } else if (kind == "foreign log") {
        // A file that exists and can be read, but is no log.
        extra = {"--update-log", kData + "/Line4_Press/ParGen.xml"};
    } else if (kind == "read log") {
        // Shaped like a log line, with time and address, but it tells of a read, so it has to be
        // refused for another reason than a file that is no log.
        extra = {"--update-log", writeTemp(tmp, "read.log",
                                           "2027-01-02T01:48:37.647 Read of the configuration memory on "
                                           "127.0.0.1 into dump.bin\n")};
    } else if (kind == "other log") {
        // The files inside stay the same; what changes is the folder's name, which update_verdicts
        // leaves as Line4_Press for this same log. The old path is gone after the rename, so dir
        // has to follow it.
        QDir(tmp.path()).rename("Line4_Press", "Line5_Saw");
        dir = tmp.filePath("Line5_Saw");
        extra = {"--update-log", log};
    } else if (kind == "foreign report") {
        extra = {"--fleet-report", writeTemp(tmp, "fleet.json", R"({"schema": "something else"})")};
    } else if (kind == "other fleet") {
        // Each device sent another configuration, by name and by content.
        QJsonObject doc = fleetFixture();
        // toArray() and toObject() hand out copies, so the changed image goes back into its entry,
        // the entry into a new array and the array into the document. Without these steps the
        // fixture would be written out unchanged.
        QJsonArray entries;
        for (const QJsonValue &v : doc.value("entries").toArray()) {
            QJsonObject e = v.toObject();
            e.insert("config", "/plant/Line9_Drill");
            // An entry without an image gets null and not an object with a digest, so a device
            // that was sent nothing does not seem to have an image. The new digest has 64
            // characters, as a SHA-256 in hex has.
            QJsonObject image = e.value("image").toObject();
            if (!image.isEmpty())
                image.insert("sha256", QString(64, u'0'));
            e.insert("image", image.isEmpty() ? QJsonValue() : QJsonValue(image));
            entries.append(e);
        }
        doc.insert("entries", entries);
        extra = {"--fleet-report", writeTemp(tmp, "fleet.json", QJsonDocument(doc).toJson())};
    } else if (kind == "output is input") {
        out = tmp.filePath("report.html");
        // The output's path differs from the input's but leads to the same file, so comparing the
        // names would not reveal it. The .html suffix keeps the run from being refused for its
        // suffix instead.
        QVERIFY(QFile::link(dir + "/ParGen.xml", out));
    } else if (kind == "output is log") {
        out = tmp.filePath("update.html");
        // The log itself takes a name that is valid for a report, then is given both as the output
        // and as the log to read.
        QVERIFY(QFile::rename(log, out));
        extra = {"--update-log", out};
    } else if (kind == "odd suffix") {
        out = tmp.filePath("report.docx");
    } else if (kind == "unknown language") {
        extra = {"--lang", "Klingon"};
    }
    // Taken after the branches, so that what they wrote, renamed or linked counts as being there
    // before the run.
    const QStringList before = filesUnder(tmp.path());
    // The list holds names alone, so a report written over ParGen.xml, through the link for
    // instance, would not change it. The bytes are kept to catch that. With an empty or missing
    // folder there is no such file, and the last check below is passed over.
    const QByteArray parGen = [&] {
        QFile f(dir + "/ParGen.xml");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const Outcome o = runProgram(QStringList{"--report", dir, out} + extra);
    // Refused input exits with 2, whereas a report that could not be written, as on the full disk,
    // exits with 1.
    QCOMPARE(o.code, 2);
    QVERIFY2(o.err.contains(reason), qPrintable(o.err));
    QCOMPARE(filesUnder(tmp.path()), before);
    QFile f(dir + "/ParGen.xml");
    if (f.open(QIODevice::ReadOnly))
        QCOMPARE(f.readAll(), parGen);
}

void TestReportCommand::full_disk_leaves_nothing() {
    // The small disk has to be mounted first. Where that cannot be done the test is skipped with
    // the helper's reason.
    FullDisk disk("64k");
    if (!disk.mounted())
        QSKIP(qPrintable(disk.skipReason()));
    QTemporaryDir tmp;
    // The configuration lies outside the small disk, so the copy succeeds and it is the writing of
    // the report that meets the lack of room.
    const QString dir = copyConfiguration(tmp);
    // Room for a few pages of text, not for the report.
    QFile filler(disk.path() + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // write() may just fill QFile's buffer, so flush() is needed for the disk to report that it is
    // full. The loop ends at the first block that does not go through.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // Gives back two blocks of 4096 bytes, so the program can begin to write and runs out of room
    // later, not at its first byte.
    QVERIFY(filler.resize(filler.size() - 8192));
    const QString out = disk.path() + "/report.pdf";
    const Outcome o = runProgram({"--report", dir, out});
    // The input is good, so this is the code for a failed write, not the 2 of refused input.
    QCOMPARE(o.code, 1);
    QVERIFY2(o.err.contains("no report written"), qPrintable(o.err));
    // Hidden entries are listed too, so an unfinished file left under a dotted name would also be
    // found.
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"filler"});
}

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_report_command.moc"
