/*
 * Checks which command lines the updater takes and which it refuses, without a device or a link.
 * Each row's arguments go through readUpdateRequest() and the result through requestProblem(),
 * whose empty answer means the line is accepted. The refused rows expect part of the message, the
 * taken rows expect none. Both tests make a temporary folder for each row and put its path in
 * place of %T, because some answers depend on what stands at a path.
 */
#include "updater/sequence/update_request_check.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace ser48260;

Q_DECLARE_METATYPE(ser48260::OptionSet)

class tst_request_problem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refused_data();
    void refused();
    void taken_data();
    void taken();
};

void tst_request_problem::refused_data() {
    QTest::addColumn<OptionSet>("program");
    QTest::addColumn<QStringList>("args"); // %T: a folder
    QTest::addColumn<QString>("problem");  // a part of it
    const OptionSet tcp = OptionSet::Ethernet, ser = OptionSet::Serial;
    // Complete and well formed, but four times NO leaves nothing to do, which is refused with an
    // error and not with the usage text.
    QTest::newRow("nothing asked") << tcp << QStringList{"10.0.0.1", "2007", "NO", "NO", "NO", "NO", "f", "p"}
                                   << "No update must do";
    QTest::newRow("no arguments") << tcp << QStringList{} << "Usage";
    // An Ethernet update takes eight arguments: address, port, four operations and two images.
    // This line has seven.
    QTest::newRow("parameter image left off")
        << tcp << QStringList{"10.0.0.1", "2007", "FW", "FR", "PW", "PR", "f"} << "Usage";
    QTest::newRow("unattended, parameter image left off")
        << tcp << QStringList{"--unattended", "10.0.0.1", "2007", "NO", "NO", "PW", "PR", "f"} << "Usage";
    QTest::newRow("one argument too many")
        << tcp << QStringList{"10.0.0.1", "2007", "FW", "FR", "PW", "PR", "f", "p", "q"} << "Usage";
    QTest::newRow("a host name") << tcp << QStringList{"device.local", "2007", "FW", "FR", "PW", "PR", "f", "p"}
                                 << "Not an IP address: device.local";
    // Some address parsers read a number with a leading zero as octal, so 010 could mean 8 or 10;
    // such a form is refused even where the value would be the same.
    QTest::newRow("an address with leading zeros")
        << tcp << QStringList{"127.000.000.001", "2007", "FW", "FR", "PW", "PR", "f", "p"}
        << "Not an IP address: 127.000.000.001";
    QTest::newRow("a port with a leading zero")
        << tcp << QStringList{"10.0.0.1", "02007", "FW", "FR", "PW", "PR", "f", "p"} << "Not a TCP port: 02007";
    QTest::newRow("port not a number")
        << tcp << QStringList{"10.0.0.1", "http", "FW", "FR", "PW", "PR", "f", "p"} << "Not a TCP port: http";
    QTest::newRow("port 0") << tcp << QStringList{"10.0.0.1", "0", "FW", "FR", "PW", "PR", "f", "p"}
                            << "Not a TCP port";
    // Ports end at 65535. Cut to 16 bits, 70000 would pass as 4464, so the range has to be checked
    // on the full number.
    QTest::newRow("port too big") << tcp << QStringList{"10.0.0.1", "70000", "FW", "FR", "PW", "PR", "f", "p"}
                                  << "Not a TCP port";
    QTest::newRow("unknown option") << tcp << QStringList{"--quiet", "10.0.0.1", "2007", "FW", "FR",
                                                          "PW",      "PR",       "f",    "p"}
                                    << "Unknown option: --quiet";
    // Options count only ahead of the address. Here --unattended is taken as an ordinary argument,
    // which makes nine where eight are expected.
    QTest::newRow("option after the address")
        << tcp << QStringList{"10.0.0.1", "--unattended", "2007", "FW", "FR", "PW", "PR", "f", "p"} << "Usage";
    // The word is checked although the NO before it leaves no firmware to read back.
    QTest::newRow("a stray token after a NO")
        << tcp << QStringList{"10.0.0.1", "2007", "NO", "FX", "PW", "PR", "f", "p"} << "Not an operation: FX (FR or NO)";
    // Each place takes its own word or NO, so a known word in another's place is refused as well.
    QTest::newRow("serial: a token in the wrong place")
        << ser << QStringList{"COM3", "FR", "FW", "PW", "PR", "f", "p/"} << "Not an operation: FR (FW or NO)";
    QTest::newRow("serial: a folder for the port")
        << ser << QStringList{"%T", "FW", "FR", "PW", "PR", "f", "p/"} << "Not a serial port: %T (a folder)";
    QTest::newRow("serial: a file for the port")
        << ser << QStringList{"%T/plain", "FW", "FR", "PW", "PR", "f", "p/"} << "Not a serial port: %T/plain (not a device)";
    // A serial read takes the port alone; the extra FW makes it a wrong number of arguments.
    QTest::newRow("serial: read-config with an update")
        << ser << QStringList{"--read-config", "c.bin", "COM3", "FW"} << "Usage: Ser_48260_Update";
    QTest::newRow("serial: read-firmware with an update")
        << ser << QStringList{"--read-firmware", "f.bin", "COM3", "FW"} << "Usage: Ser_48260_Update";
    QTest::newRow("read-firmware into a folder")
        << tcp << QStringList{"--read-firmware", "%T", "127.0.0.1", "2007"} << "--read-firmware %T is a folder";
    // The second copy would replace the first, so the two options must name different files.
    QTest::newRow("both copies into one file")
        << tcp << QStringList{"--read-config", "%T/c.bin", "--read-firmware", "%T/c.bin", "127.0.0.1", "2007"}
        << "are one file";
    QTest::newRow("read-firmware with json")
        << tcp << QStringList{"--json", "--read-firmware", "f.bin", "127.0.0.1", "2007"}
        << "not with --read-firmware";
    QTest::newRow("firmware beside an update")
        << tcp << QStringList{"--firmware", "%T/plain", "10.0.0.1", "2007", "FW", "FR", "PW", "PR", "f", "p"}
        << "--firmware goes with --audit";
    QTest::newRow("firmware beside a fleet's audit")
        << tcp << QStringList{"--fleet", "l", "--audit", "--firmware", "%T/plain"} << "not a --fleet";
    // The configuration image given here is the empty file plain, yet the message has to speak of
    // the firmware image.
    QTest::newRow("audit: the firmware image not there")
        << tcp << QStringList{"--audit", "--firmware", "%T/none.sim", "127.0.0.1", "2007", "%T/plain"}
        << "Firmware image %T/none.sim not found";
    // /dev/null stands in for the port, as it is neither a folder nor a regular file, so the check
    // gets as far as the image.
    QTest::newRow("audit: the firmware image is a folder")
        << ser << QStringList{"--audit", "--firmware", "%T", "/dev/null", "%T"} << "Firmware image %T is a folder";
    QTest::newRow("fleet: an image left off")
        << tcp << QStringList{"--fleet", "l", "FW", "FR", "PW", "PR", "f"} << "Usage: TCP_48260_Update --fleet LIST";
    QTest::newRow("fleet: a report without a fleet")
        << tcp << QStringList{"--report", "r", "FW", "FR", "PW", "PR", "f", "p"} << "need --fleet FILE";
    QTest::newRow("fleet: a stray token")
        << tcp << QStringList{"--fleet", "l", "FW", "FR", "PW", "pX", "f", "p"} << "Not an operation: pX (PR or NO)";
}

void tst_request_problem::refused() {
    QFETCH(OptionSet, program);
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
#ifdef Q_OS_WIN
    if (problem.startsWith("Not a serial port"))
        QSKIP("a COM port is no file: Windows tells what its name stands for only when it is opened");
#endif
    QTemporaryDir dir;
    // Opening for writing creates the file, and nothing is written to it. It is both the regular
    // file given as a port and an image that exists.
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    args.replaceInStrings("%T", dir.path());
    const QString got = requestProblem(readUpdateRequest(args, program));
    // Tells the usage text from an error with a reason, whichever the row expects.
    QVERIFY2(got.startsWith(problem.startsWith("Usage") ? "Usage" : "Error!!! "), qPrintable(got));
    // Paths as the system writes them; on Linux both sides stay as they are.
    QVERIFY2(QDir::fromNativeSeparators(got).contains(problem.replace("%T", dir.path())), qPrintable(got));
}

void tst_request_problem::taken_data() {
    QTest::addColumn<OptionSet>("program");
    QTest::addColumn<QStringList>("args"); // %T: a folder holding fw.sim and bank2.bin
    // An empty line is fine for the serial program, while over Ethernet it gets the usage text, as
    // the refused rows show.
    QTest::newRow("the manual panel") << OptionSet::Serial << QStringList{};
    // A name that does not exist is let through, unlike an existing folder or plain file: whether
    // the port is there is settled on opening it.
    QTest::newRow("a port not there yet: the open says so")
        << OptionSet::Serial << QStringList{"%T/none", "FW", "NO", "NO", "NO", "%T/fw.sim", "%T/"};
    // The operation words are in lower case here and must be accepted like those in capitals.
    QTest::newRow("an Ethernet update")
        << OptionSet::Ethernet << QStringList{"127.0.0.1", "2007", "fw", "NO", "pw", "pr", "%T/fw.sim", "%T/bank2.bin"};
    QTest::newRow("a read of the configuration")
        << OptionSet::Ethernet << QStringList{"--read-config", "%T/c.bin", "127.0.0.1", "2007"};
    QTest::newRow("a read of the firmware")
        << OptionSet::Serial << QStringList{"--read-firmware", "%T/f.bin", "%T/none"};
    // The same two options as in the refused row "both copies into one file", but with different
    // names.
    QTest::newRow("both memories in one read")
        << OptionSet::Ethernet
        << QStringList{"--read-firmware", "%T/f.bin", "--read-config", "%T/c.bin", "127.0.0.1", "2007"};
}

void tst_request_problem::taken() {
    QFETCH(OptionSet, program);
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    for (const char *name : {"fw.sim", "bank2.bin"}) {
        // 300 equal bytes are no configuration image, yet the update's line is taken: at this
        // point its content is not judged, as an audit's is.
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(300, 0x5A)) == 300);
    }
    args.replaceInStrings("%T", dir.path());
    const QString got = requestProblem(readUpdateRequest(args, program));
    QVERIFY2(got.isEmpty(), qPrintable(got));
}

QTEST_GUILESS_MAIN(tst_request_problem)
#include "tst_request_problem.moc"
