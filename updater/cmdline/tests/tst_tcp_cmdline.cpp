/*
 * Checks how the Ethernet updater reads its command line: which values come out of a good line,
 * and which problem text comes out of a bad one. One test splits a whole quoted line first, as a
 * shell would; the others hand over ready lists of arguments. Each table function fills the rows
 * for the test that shares its name, and Qt Test runs that test once per row. Only the parser is
 * exercised, so no socket or image file is needed.
 */
#include "common/split_command_line.h"
#include "updater/cmdline/tcp_update_args.h"

#include <QDir>
#include <QtTest>

using ser48260::UpdateArgs;
using tcp48260::parseTcpUpdateArgs;

class tst_tcp_cmdline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theConfiguratorsLine();
    void flags_data();
    void flags();
    void refused_data();
    void refused();
};

// The paths hold a space, so the quotes must survive splitCommandLine(): a cut at the space would
// give more than eight arguments and fail at the first check.
void tst_tcp_cmdline::theConfiguratorsLine() {
    const QString line = "127.0.0.1 2007 FW FR PW PR \"/tmp/my cfg/MASTER/sim48260K.sim\" "
                         "\"/tmp/my cfg/PROJECTS/P/bin/bank2.bin\"";
    const auto a = parseTcpUpdateArgs(splitCommandLine(line));
    QVERIFY2(a.problemText().isEmpty(), qPrintable(a.problemText()));
    // The first number of the address is the highest byte: 127 is 0x7f, and the final 1 is the
    // lowest byte.
    QCOMPARE(a.addressValue, 0x7f000001u);
    QCOMPARE(a.Port, quint16(2007));
    QCOMPARE(a.Update.mode(), UpdateArgs::Mode::Automatic);
    QVERIFY(a.Update.Do_FW && a.Update.Do_FR && a.Update.Do_PW && a.Update.Do_PR);
    QVERIFY(!a.Update.Unattended);
    // Port_Arg carries the address here; the TCP port is kept apart in Port.
    QCOMPARE(a.Update.Port_Arg, QString("127.0.0.1"));
    QCOMPARE(a.Update.Firmware_File, QString("/tmp/my cfg/MASTER/sim48260K.sim"));
    // The image is bank2.bin itself, and its read-back goes beside it.
    QCOMPARE(a.Update.projectFile(), QString("/tmp/my cfg/PROJECTS/P/bin/bank2.bin"));
    QCOMPARE(a.Update.Project_Folder, QDir::toNativeSeparators("/tmp/my cfg/PROJECTS/P/bin/"));
}

void tst_tcp_cmdline::flags_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QList<bool>>("flags"); // FW FR PW PR Unattended
    QTest::newRow("lower case") << QStringList{"10.0.0.1", "2007", "fw", "fr", "pw", "pr", "f", "p"}
                                << QList<bool>{true, true, true, true, false};
    // FR goes because its own write, FW, is not asked; PW is independent of both and stays.
    QTest::newRow("read without write dropped")
        << QStringList{"10.0.0.1", "2007", "NO", "FR", "PW", "NO", "f", "p"}
        << QList<bool>{false, false, true, false, false};
    QTest::newRow("unattended") << QStringList{"--unattended", "10.0.0.1", "2007", "FW", "NO",
                                               "NO",           "NO",       "f",    "p"}
                                << QList<bool>{true, false, false, false, true};
    // --log takes the next argument as its value, so u.log must not be mistaken for the address.
    QTest::newRow("options in any order")
        << QStringList{"--log-frames", "--log", "u.log", "--unattended", "10.0.0.1", "2007",
                       "FW",           "FR",    "NO",    "NO",           "f",        "p"}
        << QList<bool>{true, true, false, false, true};
}

void tst_tcp_cmdline::flags() {
    QFETCH(QStringList, args);
    QFETCH(QList<bool>, flags);
    const auto a = parseTcpUpdateArgs(args);
    // The inner parentheses keep the commas of the braced list from splitting it into several
    // macro arguments.
    QCOMPARE(
        (QList<bool>{a.Update.Do_FW, a.Update.Do_FR, a.Update.Do_PW, a.Update.Do_PR, a.Update.Unattended}),
        flags);
    // The same two names in every row show that taking the options off has not shifted the
    // positional arguments.
    QCOMPARE(a.Update.Firmware_File, QString("f"));
    QCOMPARE(a.Update.projectFile(), QString("p"));
}

void tst_tcp_cmdline::refused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    // The form is right, with eight arguments, so the complaint is about the request and not the
    // usage.
    QTest::newRow("nothing asked") << QStringList{"10.0.0.1", "2007", "NO", "NO", "NO", "NO", "f", "p"}
                                   << "No update must do";
    QTest::newRow("no arguments") << QStringList{} << "Usage";
    QTest::newRow("parameter image left off")
        << QStringList{"10.0.0.1", "2007", "FW", "FR", "PW", "PR", "f"} << "Usage";
    // Eight strings in all, but one is an option: the count has to be made on the seven that
    // remain.
    QTest::newRow("unattended, parameter image left off")
        << QStringList{"--unattended", "10.0.0.1", "2007", "NO", "NO", "PW", "PR", "f"} << "Usage";
    QTest::newRow("one argument too many")
        << QStringList{"10.0.0.1", "2007", "FW", "FR", "PW", "PR", "f", "p", "q"} << "Usage";
    QTest::newRow("a host name") << QStringList{"device.local", "2007", "FW", "FR", "PW", "PR", "f", "p"}
                                 << "Not an IP address: device.local";
    // The text quotes the address as typed, not in a tidied form.
    QTest::newRow("an address with leading zeros")
        << QStringList{"127.000.000.001", "2007", "FW", "FR", "PW", "PR", "f", "p"}
        << "Not an IP address: 127.000.000.001";
    QTest::newRow("a port with a leading zero")
        << QStringList{"10.0.0.1", "02007", "FW", "FR", "PW", "PR", "f", "p"} << "Not a TCP port: 02007";
    QTest::newRow("port not a number")
        << QStringList{"10.0.0.1", "http", "FW", "FR", "PW", "PR", "f", "p"} << "Not a TCP port: http";
    QTest::newRow("port 0") << QStringList{"10.0.0.1", "0", "FW", "FR", "PW", "PR", "f", "p"}
                            << "Not a TCP port";
    // A port has 16 bits; cut down to that, 70000 would quietly become 4464.
    QTest::newRow("port too big") << QStringList{"10.0.0.1", "70000", "FW", "FR", "PW", "PR", "f", "p"}
                                  << "Not a TCP port";
    QTest::newRow("unknown option") << QStringList{"--quiet", "10.0.0.1", "2007", "FW", "FR",
                                                   "PW",      "PR",       "f",    "p"}
                                    << "Unknown option: --quiet";
    // Options count only before the address. Here the word is a ninth positional argument, so the
    // count fails before the port is looked at.
    QTest::newRow("option after the address")
        << QStringList{"10.0.0.1", "--unattended", "2007", "FW", "FR", "PW", "PR", "f", "p"} << "Usage";
}

void tst_tcp_cmdline::refused() {
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    const QString got = parseTcpUpdateArgs(args).problemText();
    // A part of the text is enough, so a row can name just the words that matter; a line wrongly
    // accepted gives an empty text and fails.
    QVERIFY2(got.contains(problem), qPrintable(got));
}

QTEST_GUILESS_MAIN(tst_tcp_cmdline)
#include "tst_tcp_cmdline.moc"
