/*
 * Checks what readUpdateRequest makes of an Ethernet line: the entry, the endpoint, the flags and
 * the image paths. One test starts from the text of a whole line and splits it first; the others
 * pass arguments already split. A line with a device must give a TCP endpoint, and a fleet's line
 * none, with its flags and images read by the same rules.
 */
#include "common/split_command_line.h"
#include "updater/cmdline/update_request.h"

#include <QDir>
#include <QtTest>

using namespace ser48260;

namespace {

UpdateRequest ethernet(const QStringList &args) {
    return readUpdateRequest(args, OptionSet::Ethernet);
}

} // namespace

class tst_update_request : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theConfiguratorsLine();
    void flags_data();
    void flags();
    void fleet_line();
};

void tst_update_request::theConfiguratorsLine() {
    // A folder absolute on every system: "/tmp" alone is not on Windows, which adds the drive.
    const QString base = QDir::temp().filePath("my cfg");
    // The quotes are needed because base ends in "my cfg": without them the blank would cut each
    // path in two.
    const QString line = "127.0.0.1 2007 FW FR PW PR \"" + base + "/MASTER/sim48260K.sim\" \"" + base +
                         "/PROJECTS/P/bin/bank2.bin\"";
    const auto a = ethernet(splitCommandLine(line));
    QCOMPARE(a.entry, UpdateEntry::Ethernet);
    QCOMPARE(a.endpointFault, QString());
    QCOMPARE(a.endpoint.kind, UpdateEndpoint::Kind::Tcp);
    // The first number of the address is the highest byte: 127 is 0x7f, then 0, 0 and 1. The u
    // suffix makes the literal unsigned like the field, as QCOMPARE wants matching types.
    QCOMPARE(a.endpoint.address, 0x7f000001u);
    QCOMPARE(a.endpoint.tcpPort, quint16(2007));
    QCOMPARE(a.deviceName(), QString("127.0.0.1:2007"));
    QCOMPARE(a.mode(), UpdateRequest::Mode::Automatic);
    QVERIFY(a.Do_FW && a.Do_FR && a.Do_PW && a.Do_PR);
    QVERIFY(!a.Unattended);
    QCOMPARE(a.Port_Arg, QString("127.0.0.1"));
    QCOMPARE(a.Firmware_File, QString(base + "/MASTER/sim48260K.sim"));
    // The image is bank2.bin itself, and its read-back goes beside it.
    QCOMPARE(a.projectFile(), QString(base + "/PROJECTS/P/bin/bank2.bin"));
    // The folder is taken from the image's path and ends with a separator, so a file name can be
    // added to it directly.
    QCOMPARE(a.Project_Folder, QDir::toNativeSeparators(base + "/PROJECTS/P/bin/"));
}

void tst_update_request::flags_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QList<bool>>("flags"); // FW FR PW PR Unattended
    QTest::newRow("lower case") << QStringList{"10.0.0.1", "2007", "fw", "fr", "pw", "pr", "f", "p"}
                                << QList<bool>{true, true, true, true, false};
    // FR falls away because its write is NO, while PW stays although PR is NO.
    QTest::newRow("read without write dropped")
        << QStringList{"10.0.0.1", "2007", "NO", "FR", "PW", "NO", "f", "p"}
        << QList<bool>{false, false, true, false, false};
    QTest::newRow("unattended") << QStringList{"--unattended", "10.0.0.1", "2007", "FW", "NO",
                                               "NO",           "NO",       "f",    "p"}
                                << QList<bool>{true, false, false, false, true};
    QTest::newRow("options in any order")
        << QStringList{"--log-frames", "--log", "u.log", "--unattended", "10.0.0.1", "2007",
                       "FW",           "FR",    "NO",    "NO",           "f",        "p"}
        << QList<bool>{true, true, false, false, true};
}

void tst_update_request::flags() {
    QFETCH(QStringList, args);
    QFETCH(QList<bool>, flags);
    const auto a = ethernet(args);
    // The parentheses keep the macro from taking the commas inside the braces as separators of its
    // own arguments.
    QCOMPARE(
        (QList<bool>{a.Do_FW, a.Do_FR, a.Do_PW, a.Do_PR, a.Unattended}),
        flags);
    QCOMPARE(a.Firmware_File, QString("f"));
    QCOMPARE(a.projectFile(), QString("p"));
}

// A fleet's line is the Ethernet one without its device: the same tokens and images, the device
// left to the list.
void tst_update_request::fleet_line() {
    // "fx" stands in the place for PR: it does not set the flag, and both the token and its place
    // are kept. FR is dropped for want of FW. Unattended is set although the line does not ask for
    // it.
    const auto a = ethernet({"--fleet", "plant.txt", "NO", "FR", "PW", "fx", "f", "/p/bin/bank2.bin"});
    QCOMPARE(a.entry, UpdateEntry::Fleet);
    QVERIFY(a.Unattended);
    QCOMPARE(a.Arg_Count, 6);
    QCOMPARE(a.endpoint.kind, UpdateEndpoint::Kind::None);
    QCOMPARE((QList<bool>{a.Do_FW, a.Do_FR, a.Do_PW, a.Do_PR}), (QList<bool>{false, false, true, false}));
    QCOMPARE(a.unknownToken, QString("fx"));
    QCOMPARE(a.unknownTokenFor, QString("PR"));
    QCOMPARE(a.Firmware_File, QString("f"));
    QCOMPARE(a.projectFile(), QString("/p/bin/bank2.bin"));
    // --report without --fleet is enough to make the entry a fleet's.
    QCOMPARE(ethernet({"--report", "r.csv", "FW"}).entry, UpdateEntry::Fleet);
}

QTEST_GUILESS_MAIN(tst_update_request)
#include "tst_update_request.moc"
