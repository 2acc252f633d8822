#include "updater/cmdline/split_command_line.h"
#include "updater/cmdline/update_args.h"

#include <QTest>

using namespace ser48260;

class TestSerCmdline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splits_data();
    void splits();
    void join_round_trips();
    void parses_data();
    void parses();
    void project_file_is_plain_concatenation();
};

void TestSerCmdline::splits_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("args");

    QTest::newRow("blanks") << "a  b c " << QStringList{"a", "b", "c"};
    QTest::newRow("control characters separate") << "a\tb\r\nc\x01"
                                                    "d"
                                                 << QStringList{"a", "b", "c", "d"};
    QTest::newRow("quoted run keeps blanks") << "\"a b\" c" << QStringList{"a b", "c"};
    QTest::newRow("trailing backslash before quote")
        << "\"C:\\p\\bin\\\" next" << QStringList{"C:\\p\\bin\\", "next"};
    QTest::newRow("backslash quote is no escape") << "x\\\"y z\"" << QStringList{"x\\y z"};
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

void TestSerCmdline::join_round_trips() {
    const QStringList args{"\\\\.\\COM3", "FW", "C:\\with blank\\fw.sim", "C:\\p\\bin\\", "a\tb"};
    QCOMPARE(splitCommandLine(joinCommandLine(args)), args);
}

void TestSerCmdline::parses_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("flags"); // FW FR PW PR as 1/0
    QTest::addColumn<bool>("unattended");
    QTest::addColumn<int>("count");

    const int manual = int(UpdateArgs::Mode::Manual);
    const int automatic = int(UpdateArgs::Mode::Automatic);
    const int nothing = int(UpdateArgs::Mode::Nothing);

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
    QTest::newRow("missing arguments read empty")
        << QStringList{"COM3", "FW"} << automatic << "1000" << false << 2;
    QTest::newRow("unattended first")
        << QStringList{"--unattended", "COM3", "FW", "FR", "PW", "NO", "f", "p/"} << automatic << "1110"
        << true << 7;
    QTest::newRow("unattended alone") << QStringList{"--unattended"} << nothing << "0000" << true << 0;
    QTest::newRow("unattended later is a port name")
        << QStringList{"--unattended2", "FW"} << automatic << "1000" << false << 2;
}

void TestSerCmdline::parses() {
    QFETCH(QStringList, args);
    QFETCH(int, mode);
    QFETCH(QString, flags);
    QFETCH(bool, unattended);
    QFETCH(int, count);

    const UpdateArgs a = parseUpdateArgs(args);
    QCOMPARE(int(a.mode()), mode);
    const QString got = QString("%1%2%3%4").arg(a.Do_FW).arg(a.Do_FR).arg(a.Do_PW).arg(a.Do_PR);
    QCOMPARE(got, flags);
    QCOMPARE(a.Unattended, unattended);
    QCOMPARE(a.Arg_Count, count);
    if (count == 7) {
        QCOMPARE(a.Port_Arg, args.at(args.size() - 7));
        QCOMPARE(a.Firmware_File, args.at(args.size() - 2));
        QCOMPARE(a.Project_Folder, args.last());
    } else if (count == 2) {
        QVERIFY(a.Firmware_File.isEmpty());
        QVERIFY(a.Project_Folder.isEmpty());
    }
}

void TestSerCmdline::project_file_is_plain_concatenation() {
    UpdateArgs a;
    a.Project_Folder = "/p/bin";
    QCOMPARE(a.projectFile(), QString("/p/binbank.bin"));
    a.Project_Folder = "/p/bin/";
    QCOMPARE(a.projectFile(), QString("/p/bin/bank.bin"));
}

QTEST_GUILESS_MAIN(TestSerCmdline)
#include "tst_ser_cmdline.moc"
