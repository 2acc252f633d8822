/*
 * Checks, row by row, how a command line becomes a request: splitting and joining the text,
 * reading flags, mode and count, naming the project image, taking leading options off and refusing
 * a --log name that cannot be meant. Qt Test runs a slot once for each row of its _data partner,
 * and QFETCH finds a value by column name and type, so the two must change together.
 * join_round_trips has no rows. The last two tests call takeLeadingOptions directly; parses gives
 * its options to readUpdateRequest.
 */
#include "common/split_command_line.h"
#include "updater/cmdline/update_request.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace ser48260;

// A Q_OBJECT class defined in a .cpp needs the .moc include at the end of the file; without it the
// meta-object code is missing at link time.
class TestSerCmdline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splits_data();
    void splits();
    void join_round_trips();
    void parses_data();
    void parses();
    void project_folder_names_the_folder_data();
    void project_folder_names_the_folder();
    void options_data();
    void options();
    void log_plausibility_data();
    void log_plausibility();
};

void TestSerCmdline::splits_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("args");

    QTest::newRow("blanks") << "a  b c " << QStringList{"a", "b", "c"};
    // The literal is broken before "d" because a hex escape takes in every hex digit that follows:
    // "\x01d" would be the one character 0x1d, not a separator and a letter.
    QTest::newRow("control characters separate") << "a\tb\r\nc\x01"
                                                    "d"
                                                 << QStringList{"a", "b", "c", "d"};
    QTest::newRow("quoted run keeps blanks") << "\"a b\" c" << QStringList{"a b", "c"};
    // The line is "C:\p\bin\" next: the quote after the backslash still closes the run, so the
    // folder keeps its backslash and next stands alone.
    QTest::newRow("trailing backslash before quote")
        << "\"C:\\p\\bin\\\" next" << QStringList{"C:\\p\\bin\\", "next"};
    // The backslash stays as text and the quote after it opens a run, which keeps the blank: x\"y
    // z" is the single argument x\y z.
    QTest::newRow("backslash quote is no escape") << "x\\\"y z\"" << QStringList{"x\\y z"};
    // An empty argument cannot be written on a line, so a position left as "" moves the later
    // arguments up by one.
    QTest::newRow("empty pair makes nothing") << "a \"\" b" << QStringList{"a", "b"};
    QTest::newRow("only an empty pair") << "\"\"" << QStringList{};
    QTest::newRow("quotes inside a word") << "ab\"c d\"e" << QStringList{"abc de"};
    QTest::newRow("unclosed quote runs to the end") << "a \"b c" << QStringList{"a", "b c"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("device path")
        << "Ser_48260_Update.exe \\\\.\\COM3 NO FR PW PR \"C:\\M y\\sim48260.sim\" \"C:\\p\\bin\\\""
        << QStringList{"Ser_48260_Update.exe",  "\\\\.\\COM3", "NO", "FR", "PW", "PR",
                       "C:\\M y\\sim48260.sim", "C:\\p\\bin\\"};
}

void TestSerCmdline::splits() {
    QFETCH(QString, line);
    QFETCH(QStringList, args);
    QCOMPARE(splitCommandLine(line), args);
}

// Blanks, a tab and a closing backslash are what the joiner has to protect. No argument here is
// empty or holds a quote, as the splitter returns neither.
void TestSerCmdline::join_round_trips() {
    const QStringList args{"\\\\.\\COM3", "FW", "C:\\with blank\\fw.sim", "C:\\p\\bin\\", "a\tb"};
    QCOMPARE(splitCommandLine(joinCommandLine(args)), args);
}

void TestSerCmdline::parses_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("flags"); // FW FR PW PR as 1/0
    QTest::addColumn<bool>("unattended");
    // The count covers what is left once the leading options, their values and a closing -- are
    // gone; a token that looks like an option but comes after the port is counted.
    QTest::addColumn<int>("count");

    const int manual = int(UpdateRequest::Mode::Manual);
    const int automatic = int(UpdateRequest::Mode::Automatic);
    const int nothing = int(UpdateRequest::Mode::Nothing);

    QTest::newRow("no arguments") << QStringList{} << manual << "0000" << false << 0;
    QTest::newRow("FR without FW dropped")
        << QStringList{"\\\\.\\COM3", "NO", "FR", "PW", "PR", "fw.sim", "C:\\p\\bin\\"} << automatic << "0011"
        << false << 7;
    QTest::newRow("PR without PW dropped")
        << QStringList{"COM3", "FW", "FR", "NO", "PR", "fw.sim", "p/"} << automatic << "1100" << false << 7;
    QTest::newRow("lower case tokens")
        << QStringList{"COM3", "fw", "fr", "pw", "pr", "f", "p/"} << automatic << "1111" << false << 7;
    QTest::newRow("asks for nothing")
        << QStringList{"COM3", "NO", "NO", "NO", "NO", "f", "p/"} << nothing << "0000" << false << 7;
    // A line cut off after FW is still automatic with "1000"; the slot checks that the image and
    // the folder read as empty.
    QTest::newRow("missing arguments read empty")
        << QStringList{"COM3", "FW"} << automatic << "1000" << false << 2;
    QTest::newRow("unattended first")
        << QStringList{"--unattended", "COM3", "FW", "FR", "PW", "NO", "f", "p/"} << automatic << "1110"
        << true << 7;
    // Both this row and "log alone" leave no positional argument. Unattended makes the difference:
    // with it the mode is Nothing, without it the manual panel.
    QTest::newRow("unattended alone") << QStringList{"--unattended"} << nothing << "0000" << true << 0;
    QTest::newRow("unattended after the port is positional")
        << QStringList{"COM3", "FW", "--unattended"} << automatic << "1000" << false << 3;
    // The unknown option is taken off and not counted, so FW moves into the port's place and sets
    // no flag: count 1, "0000".
    QTest::newRow("a near miss is no option")
        << QStringList{"--unattended2", "FW"} << nothing << "0000" << false << 1;
    // After -- the token --odd is the port and FW the first flag, which gives count 2.
    QTest::newRow("a port named like an option after --")
        << QStringList{"--unattended", "--", "--odd", "FW"} << automatic << "1000" << true << 2;
    QTest::newRow("log before unattended")
        << QStringList{"--log", "u.log", "--unattended", "COM3", "FW", "FR", "PW", "NO", "f", "p/"}
        << automatic << "1110" << true << 7;
    QTest::newRow("log alone opens the manual panel")
        << QStringList{"--log", "u.log"} << manual << "0000" << false << 0;
}

void TestSerCmdline::parses() {
    QFETCH(QStringList, args);
    QFETCH(int, mode);
    QFETCH(QString, flags);
    QFETCH(bool, unattended);
    QFETCH(int, count);

    const UpdateRequest a = readUpdateRequest(args);
    QCOMPARE(int(a.mode()), mode);
    // A bool prints as 1 or 0, so FW and FR without PW and PR give "1100".
    const QString got = QString("%1%2%3%4").arg(a.Do_FW).arg(a.Do_FR).arg(a.Do_PW).arg(a.Do_PR);
    QCOMPARE(got, flags);
    QCOMPARE(a.Unattended, unattended);
    QCOMPARE(a.Arg_Count, count);
    // Counting from the end keeps leading options from shifting the positions: "log before
    // unattended" has 10 entries, so the port is at 10 - 7 = 3. The folder comes back unchanged
    // only because the rows with seven arguments close it with a separator.
    if (count == 7) {
        QCOMPARE(a.Port_Arg, args.at(args.size() - 7));
        QCOMPARE(a.Firmware_File, args.at(args.size() - 2));
        QCOMPARE(a.Project_Folder, args.last());
    } else if (count == 2) {
        QVERIFY(a.Firmware_File.isEmpty());
        QVERIFY(a.Project_Folder.isEmpty());
    }
}

void TestSerCmdline::project_folder_names_the_folder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("image");
    QTest::newRow("closing slash") << "/p/bin/" << "/p/bin/bank.bin";
    QTest::newRow("no closing separator") << "/p/bin" << "/p/bin/bank.bin";
    QTest::newRow("closing backslash") << "C:\\p\\bin\\" << "C:\\p\\bin\\bank.bin";
    QTest::newRow("none given: no image in the working folder") << "" << "";
}

// Only the folder varies; the fixed PW and PR tokens keep the line a usual one.
void TestSerCmdline::project_folder_names_the_folder() {
    QFETCH(QString, folder);
    QFETCH(QString, image);
    const UpdateRequest a = readUpdateRequest({"COM3", "NO", "NO", "PW", "PR", "fw.sim", folder});
    // The separator added to an open folder is the platform's own. Converting both sides lets
    // "/p/bin" match on Windows too, where the result may mix slashes and backslashes.
    QCOMPARE(QDir::fromNativeSeparators(a.projectFile()), QDir::fromNativeSeparators(image));
}

void TestSerCmdline::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ethernet");
    QTest::addColumn<QString>("problem"); // a part of it, or empty
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("frames");
    // What must be left in the list, which takeLeadingOptions shortens in place.
    QTest::addColumn<QStringList>("rest");

    const QStringList line{"COM3", "FW", "FR", "PW", "PR", "f", "p/"};
    QTest::newRow("none") << line << false << ""
                          << "" << false << line;
    QTest::newRow("all three") << (QStringList{"--unattended", "--log", "a b/ü.log", "--log-frames"} + line)
                               << false << ""
                               << "a b/ü.log" << true << line;
    QTest::newRow("frames first") << (QStringList{"--log-frames", "--log", "x", "--unattended"} + line)
                                  << false << ""
                                  << "x" << true << line;
    // The token after --log is its value whatever it looks like, so --unattended is a file name
    // here and not an option.
    QTest::newRow("a log file named like an option")
        << (QStringList{"--log", "--unattended"} + line) << false << ""
        << "--unattended" << false << line;
    QTest::newRow("unknown option") << (QStringList{"--unattended", "--verbose"} + line) << false
                                    << "Unknown option: --verbose"
                                    << "" << false << line;
    QTest::newRow("log without a file") << QStringList{"--log"} << false << "needs a value"
                                        << "" << false << QStringList{};
    // An empty value is refused but not taken off: it stays in front of the port, unlike the file
    // name in the rows above.
    QTest::newRow("log with an empty name") << (QStringList{"--log", ""} + line) << false << "needs a value"
                                            << "" << false << (QStringList{""} + line);
    // Reading goes on after a fault: the second name replaces the first in logPath, and the
    // problem is still reported.
    QTest::newRow("log twice") << (QStringList{"--log", "a", "--log", "b"} + line) << false << "given twice"
                               << "b" << false << line;
    QTest::newRow("frames with no log") << (QStringList{"--log-frames"} + line) << false << "needs --log"
                                        << "" << true << line;
    // For the serial set only --fleet itself is taken off. Its value is not known to be one and
    // stays as the first positional argument.
    QTest::newRow("fleet is the Ethernet updater's")
        << (QStringList{"--fleet", "list"} + line) << false << "Unknown option: --fleet"
        << "" << false << (QStringList{"list"} + line);
    QTest::newRow("fleet options")
        << (QStringList{"--report", "r.csv", "--parallel", "3", "--fleet", "d.txt"} + line) << true << ""
        << "" << false << line;
    // The value is taken off even though it is no number, so the rest is the plain line again.
    QTest::newRow("parallel not a number")
        << (QStringList{"--parallel", "many"} + line) << true << "Not a number"
        << "" << false << line;
    QTest::newRow("parallel zero") << (QStringList{"--parallel", "0"} + line) << true << "Not a number"
                                   << "" << false << line;
    // The -- is taken off as well, and the --log behind it is left in the list without setting a
    // log.
    QTest::newRow("options end at --") << (QStringList{"--", "--log", "x"}) << false << ""
                                       << "" << false << QStringList{"--log", "x"};
}

void TestSerCmdline::options() {
    QFETCH(QStringList, args);
    QFETCH(bool, ethernet);
    QFETCH(QString, problem);
    QFETCH(QString, log);
    QFETCH(bool, frames);
    QFETCH(QStringList, rest);

    // QFETCH made args a local copy, so the call may change it; it is compared with rest only
    // afterwards.
    const LeadingOptions o = takeLeadingOptions(args, ethernet ? OptionSet::Ethernet : OptionSet::Serial);
    if (problem.isEmpty())
        QVERIFY2(o.problem.isEmpty(), qPrintable(o.problem));
    else
        QVERIFY2(o.problem.contains(problem), qPrintable(o.problem));
    QCOMPARE(o.logPath, log);
    QCOMPARE(o.logFrames, frames);
    QCOMPARE(args, rest);
    // Only the "fleet options" row gets past this test: the other Ethernet rows expect a problem.
    // A second good row with --parallel would have to use the same three values or get columns of
    // its own.
    if (ethernet && problem.isEmpty() && o.parallel) {
        QCOMPARE(o.parallel, 3);
        QCOMPARE(o.fleetFile, QString("d.txt"));
        QCOMPARE(o.reportFile, QString("r.csv"));
    }
}

void TestSerCmdline::log_plausibility_data() {
    QTest::addColumn<QStringList>("args"); // %T: a folder holding old.log and a FIFO named fifo
    QTest::addColumn<bool>("ethernet");
    QTest::addColumn<QString>("problem"); // a part of it, or empty: the log is taken
    const QStringList serial{"COM3", "FW", "FR", "PW", "PR", "f", "p/"};
    const QStringList tcp{"127.0.0.1", "5000", "FW", "FR", "PW", "PR", "f", "i"};
    QTest::newRow("a new file") << (QStringList{"--log", "%T/new.log"} + serial) << false << "";
    QTest::newRow("an existing file") << (QStringList{"--log", "%T/old.log"} + serial) << false << "";
    QTest::newRow("blanks, quotes and umlauts")
        << (QStringList{"--log", "%T/a \"b\" ü.log"} + serial) << false << "";
    QTest::newRow("a folder") << (QStringList{"--log", "%T"} + serial) << false << "%T is a folder";
    QTest::newRow("a device node") << (QStringList{"--log", "/dev/null"} + serial) << false
                                   << "/dev/null is a device or another special file";
    QTest::newRow("a FIFO") << (QStringList{"--log", "%T/fifo"} + serial) << false << "special file";
    // With the file name left out, --log takes COM3 as its value and FW moves into the port's
    // place.
    QTest::newRow("the port, its file forgotten")
        << (QStringList{"--log"} + serial) << false << "COM3 is the device's name";
    QTest::newRow("the port, lower-case tokens")
        << QStringList{"--unattended", "--log", "COM3", "no", "fr", "pw", "pr", "f", "p/"} << false
        << "COM3 is the device's name";
    // Here the line behind the log is complete, and the name is refused because it is the port
    // that follows.
    QTest::newRow("the port given twice") << (QStringList{"--log", "COM3"} + serial) << false
                                          << "COM3 is the device's name";
    QTest::newRow("the address, its file forgotten")
        << (QStringList{"--log"} + tcp) << true << "127.0.0.1 is the device's name";
    QTest::newRow("the Ethernet updater's log") << (QStringList{"--log", "%T/new.log"} + tcp) << true << "";
    // With --fleet the log names a folder, so the %T refused in the row "a folder" is accepted.
    // mid(2) drops the address and the TCP port, which a fleet's line does not have.
    QTest::newRow("a fleet's log folder")
        << (QStringList{"--log", "%T", "--fleet", "list"} + tcp.mid(2)) << true << "";
}

// A slip that would make the log of the device, a folder or the port itself is a usage error
// that names --log; any file name stays a log.
void TestSerCmdline::log_plausibility() {
    QFETCH(QStringList, args);
    QFETCH(bool, ethernet);
    QFETCH(QString, problem);
    // A new folder for each row, removed at its end, so no row sees files another has left.
    QTemporaryDir dir;
    QFile old(dir.filePath("old.log"));
    // "earlier run" and its line end are 12 bytes; a short write fails the test here and not
    // later.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("earlier run\n") == 12);
    old.close();
    // Opening a FIFO for writing normally waits for a reader, so a log opened on one could hold up
    // a run. mkfifo ties this test to POSIX systems.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    args.replaceInStrings("%T", dir.path());
    // The name is read out before the call below, which takes --log and its value off args. With
    // --unattended in front, --log is at 1 and its value at 2.
    const qsizetype given = args.indexOf("--log") + 1;
    const QString log = args.at(given);

    const LeadingOptions o = takeLeadingOptions(args, ethernet ? OptionSet::Ethernet : OptionSet::Serial);
    if (problem.isEmpty()) {
        QVERIFY2(o.problem.isEmpty(), qPrintable(o.problem));
        QCOMPARE(o.logPath, log);
    } else {
        // replace() changes problem itself, putting the real folder where the row could only write
        // %T.
        QVERIFY2(o.problem.startsWith("Error!!! --log ") && o.problem.contains(problem.replace("%T", dir.path())),
                 qPrintable(o.problem));
        QVERIFY(o.logPath.isEmpty()); // nothing is written where it points
    }
}

QTEST_GUILESS_MAIN(TestSerCmdline)
#include "tst_ser_cmdline.moc"
