/*
 * Checks the helpers behind the update sequence one by one: time stamps, read-back names, the
 * folder check, file comparison, progress and status texts. Most cases are tables of inputs and
 * expected results, while the file cases work in temporary folders and also check which files
 * remain afterwards.
 */
#include "status_texts.h"
#include "update_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;

class TestSerUpdateFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void time_stamp_data();
    void time_stamp();
    void readback_names();
    void folder_check_tries_a_file();
    void compare_data();
    void compare();
    void progress_data();
    void progress();
    void status_texts();
};

void TestSerUpdateFiles::time_stamp_data() {
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<QString>("stamp");
    // The parts 2014, 5, 7, 9, 3, 5 and 45 are joined without padding.
    QTest::newRow("no leading zeros") << QDateTime(QDate(2014, 5, 7), QTime(9, 3, 5, 45)) << "20145793545";
    QTest::newRow("two digits everywhere")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 999)) << "20261231235958999";
    // A zero part still gives one digit, so the four time parts of midnight add "0000".
    QTest::newRow("midnight") << QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0, 0)) << "2020110000";
}

void TestSerUpdateFiles::time_stamp() {
    QFETCH(QDateTime, t);
    QFETCH(QString, stamp);
    QCOMPARE(Time_Stamp(t), stamp);
}

void TestSerUpdateFiles::readback_names() {
    QTemporaryDir fw, tmp;
    const QString image = fw.filePath("sim48260.sim");
    // Fixed answers replace the real folder check, so both choices of folder can be tested without
    // changing permissions.
    auto yes = [](const QString &) { return true; };
    auto no = [](const QString &) { return false; };
    QCOMPARE(Firmware_Readback_Name(image, "1", yes, tmp.path()), fw.filePath("USB1.b79"));
    QCOMPARE(Firmware_Readback_Name(image, "1", no, tmp.path()), tmp.filePath("USB1.b79"));
    // The project name is built from text alone, so the folder need not exist but must bring its
    // own separator.
    QCOMPARE(Project_Readback_Name("/p/bin/", "42"), QString("/p/bin/ParGen_42.b79"));
}

void TestSerUpdateFiles::folder_check_tries_a_file() {
    QTemporaryDir d;
    QVERIFY(Folder_Takes_Files(d.path()));
    QFile f(d.filePath("plain"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // A plain file and a missing folder both refuse, since no file can be created beneath them.
    QVERIFY(!Folder_Takes_Files(d.filePath("plain")));
    QVERIFY(!Folder_Takes_Files(d.filePath("missing")));
    // The probe file must be gone again, leaving only the file made here.
    QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{"plain"});
}

void TestSerUpdateFiles::compare_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("readback"); // "-" for none
    QTest::addColumn<bool>("same");
    QByteArray s300(300, 0);
    for (int i = 0; i < 300; ++i)
        s300[i] = char(i);
    // 300 + 84 = 384 bytes, which is three blocks of 128, like the read-back of a 300-byte image.
    QByteArray padded = s300 + QByteArray(84, '\0');
    QByteArray late = padded;
    // Byte 250 lies within the 300 source bytes, so the flipped bit must be noticed; a change in
    // the padding would not be.
    late[250] = char(late[250] ^ 1);
    QTest::newRow("equal") << s300 << s300 << true;
    QTest::newRow("read-back longer, whole blocks") << s300 << padded << true;
    QTest::newRow("difference past the first chunk") << s300 << late << false;
    QTest::newRow("read-back shorter") << s300 << s300.left(299) << false;
    // The length compared is that of the source, so with 0 bytes nothing can differ.
    QTest::newRow("empty source") << QByteArray() << padded << true;
    QTest::newRow("no read-back") << s300 << QByteArray("-") << false;
}

void TestSerUpdateFiles::compare() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, readback);
    QFETCH(bool, same);
    QTemporaryDir d;
    QFile a(d.filePath("src.bin"));
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.write(source);
    a.close();
    if (readback != "-") {
        // b goes out of scope at the end of this block, which flushes and closes the file before
        // Compare_Files opens it.
        QFile b(d.filePath("rb.b79"));
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write(readback);
    }
    QCOMPARE(Compare_Files(d.filePath("src.bin"), d.filePath("rb.b79")), same);
    // The read-back must be gone for equal and different files alike, while the source must
    // survive.
    QVERIFY(!QFile::exists(d.filePath("rb.b79")));
    QVERIFY(QFile::exists(d.filePath("src.bin")));
    // A missing source is a failure too, and the read-back still goes.
    QFile c(d.filePath("rb.b79"));
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.close();
    QVERIFY(!Compare_Files(d.filePath("none.bin"), d.filePath("rb.b79")));
    QVERIFY(!QFile::exists(d.filePath("rb.b79")));
}

void TestSerUpdateFiles::progress_data() {
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("end");
    QTest::addColumn<quint32>("cur");
    QTest::addColumn<int>("percent");
    QTest::newRow("at start") << 0x4000u << 0x23FFFu << 0x4000u << 0;
    // 0x10000 / 0x1FFFF is just over one half, and the fraction is cut to 50.
    QTest::newRow("half") << 0x4000u << 0x23FFFu << 0x14000u << 50;
    // 2 / 300 is 0.67 percent, which is cut to 0 and not rounded up.
    QTest::newRow("integer part") << 0u << 300u << 2u << 0;
    // 0x80 / 0x12B is 128 / 299, or 42.8 percent, cut to 42. The end is the last address, so 300
    // bytes give a difference of 299.
    QTest::newRow("one block of three") << 0x24000u << 0x2412Bu << 0x24080u << 42;
    // Equal start and end would divide by zero, so the result has to be 0 even though cur has
    // moved on.
    QTest::newRow("empty range") << 0x4000u << 0x4000u << 0x4080u << 0;
    // Whole blocks can run past the end of the image: 384 / 299 is 128 percent, held at 100.
    QTest::newRow("past the end is full") << 0x24000u << 0x2412Bu << 0x24180u << 100;
}

void TestSerUpdateFiles::progress() {
    QFETCH(quint32, start);
    QFETCH(quint32, end);
    QFETCH(quint32, cur);
    QFETCH(int, percent);
    QCOMPARE(Progress_Percent(start, end, cur), percent);
}

void TestSerUpdateFiles::status_texts() {
    QCOMPARE(Init_Status_Text(2).text, QString("Device Not Found"));
    // Codes outside the known statuses, such as 9 here and -1 below, must give grey.
    QCOMPARE(Init_Status_Text(9).colour, Status_Colour::Grey);
    QCOMPARE(Firm_Status_Text(7).text, QString("File Firmware not found"));
    QCOMPARE(Proj_Status_Text(7).text, QString("File Project not found"));
    QCOMPARE(Proj_Status_Text(6).text, QString("Error After Read"));
    QCOMPARE(Proj_Status_Text(6).colour, Status_Colour::Red);
    QCOMPARE(Firm_Status_Text(-1).colour, Status_Colour::Grey);
}

QTEST_GUILESS_MAIN(TestSerUpdateFiles)
#include "tst_ser_update_files.moc"
