// SW48260 --recover as a process: an image whose configuration the check rejects is refused with
// the check's own line, exit 1, and no folder is left behind.
#include "project/bank2_layout.h"
#include "project/pdo_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives an empty array, which the test refuses before it starts the
// program.
QByteArray sample(const char *name) {
    QFile f(QStringLiteral(SW_IMAGE_SAMPLES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the image by value, so the caller's stays as it was. The checksum is summed after the new
// rate is in place and then stored, so it fits the changed image and the rate is what is left to
// reject.
QByteArray withBitRate(QByteArray b, quint32 rate) {
    ImageFields::write(b, 0, *ImageFields::named(Bank2Layout::Dev_Param, "Can_Bit_Rate"), rate);
    quint32 sum = 0;
    // The cast counts a byte as 0 to 255 where char is signed: 0xFF adds 255, not -1.
    for (int i = 0; i < Bank2Layout::ChecksumOffset; ++i)
        sum += quint8(b[i]);
    ImageFields::write(b, 0, Bank2Layout::Checksum, sum);
    return b;
}

} // namespace

class TestRecoverCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refuses_what_the_check_rejects_data();
    void refuses_what_the_check_rejects();
};

void TestRecoverCommand::refuses_what_the_check_rejects_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says"); // on standard error when refused, on standard output when made

    // bank.bin of one receive row, built without ParGen.xml: COB-ID, then Dimension.
    const QByteArray header = QByteArray::fromHex("0c000000 0f000000 0f000000");
    // The row's bytes 81 01 are the COB-ID 0x181, low byte first, and 08 is the Dimension. The two
    // rows below change one of these by one: Dimension 8 to 9, COB-ID 0x181 to 0x180.
    QTest::newRow("sound bank.bin") << header + QByteArray::fromHex("810108") << 0 << "made from 1 image";
    QTest::newRow("Dimension 9") << header + QByteArray::fromHex("810109") << 1
                                 << "SW48260: rpdodef.xml:1: error: Dimension";
    QTest::newRow("Cob-ID 0x180") << header + QByteArray::fromHex("800108") << 1
                                  << "SW48260: rpdodef.xml:1: error: Cob-ID";
    QTest::newRow("sound bank2.bin") << sample("bank2_sample.bin") << 0 << "made from 1 image";
    QTest::newRow("bit rate of no code")
        << withBitRate(sample("bank2_sample.bin"), 123456) << 1 << "Can_Bit_Rate at 0 holds 123456";
    QByteArray damaged = sample("bank2_sample.bin");
    // The stored checksum is not written anew here, unlike in withBitRate, so it no longer fits
    // the bytes.
    damaged[156] = char(damaged[156] + 1);
    QTest::newRow("bad checksum") << damaged << 1 << "checksum does not match";
}

void TestRecoverCommand::refuses_what_the_check_rejects() {
    QFETCH(QByteArray, image);
    QFETCH(int, code);
    QFETCH(QString, says);
    QVERIFY(!image.isEmpty());
    const QString bin = qEnvironmentVariable("SW48260_BIN_DIR");
    QVERIFY(!bin.isEmpty());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("image.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(image), image.size());
    // Closed before the program starts, so that the bytes still buffered reach the file it reads.
    file.close();
    // Named but not created: the folder must come from the program, or in a refusal not exist at
    // all.
    const QString made = dir.filePath("from device");

    QProcess p;
    p.start(QDir(bin).filePath("SW48260"), {"--recover", made, file.fileName()});
    // False after 20 seconds, or when the program could not be started.
    QVERIFY(p.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), code);
    if (code == 0) {
        QVERIFY2(out.contains(says), qPrintable(out + err));
        QVERIFY(QFileInfo(QDir(made).filePath("bin")).isDir());
        QVERIFY(QFileInfo::exists(QDir(made).filePath("rpdodef.xml")));
        return;
    }
    QVERIFY2(err.contains(says) && err.contains("not made"), qPrintable(err));
    QVERIFY(out.isEmpty());
    // Nothing made, not even the folder it is built in before it gets its name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"image.bin"});
}

QTEST_GUILESS_MAIN(TestRecoverCommand)
#include "tst_recover_command.moc"
