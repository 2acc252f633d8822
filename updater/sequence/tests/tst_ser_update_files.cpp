/*
 * Checks the helpers that name, create and compare read-back files, judge an image's size before a
 * write, and turn progress and status codes into what is shown. Where many inputs share one rule,
 * a slot ending in _data fills a table and its partner fetches one row at a time. Tests that touch
 * the disk work in a temporary folder of their own, so no files pass from one test to another.
 * Several tests put a FIFO where a regular file belongs, because a plain open could wait for the
 * other end.
 */
#include "updater/link/regular_file.h"
#include "updater/sequence/status_texts.h"
#include "updater/sequence/testing/fifo_guard.h"
#include "updater/sequence/update_files.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;

// Qt Test runs these private slots in the order declared here, and a slot with a _data partner
// runs once per row. A new table must keep that exact name pairing, or its rows are not found.
class TestSerUpdateFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void time_stamp_data();
    void time_stamp();
    void readback_names();
    void folder_check_tries_a_file();
    void create_readback_takes_the_next_free_name();
    void create_readback_refused();
    void readbacks_of_one_second_data();
    void readbacks_of_one_second();
    void readback_stamps_that_read_alike();
    void check_image_data();
    void check_image();
    void check_image_fifo_does_not_block();
    void compare_data();
    void compare();
    void compare_cannot_open();
    void progress_data();
    void progress();
    void status_texts();
};

void TestSerUpdateFiles::time_stamp_data() {
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<QString>("stamp");
    // The fields are joined unpadded: 2014, 5, 7, 9, 3, 5 and 45 ms give "20145793545".
    QTest::newRow("no leading zeros") << QDateTime(QDate(2014, 5, 7), QTime(9, 3, 5, 45)) << "20145793545";
    QTest::newRow("two digits everywhere")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 999)) << "20261231235958999";
    // A zero field still leaves one digit, so the four time fields become "0000" after "2020", "1"
    // and "1".
    QTest::newRow("midnight") << QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0, 0)) << "2020110000";
}

void TestSerUpdateFiles::time_stamp() {
    QFETCH(QDateTime, t);
    QFETCH(QString, stamp);
    QCOMPARE(timeStamp(t), stamp);
}

void TestSerUpdateFiles::readback_names() {
    QTemporaryDir fw, tmp;
    const QString image = fw.filePath("sim48260.sim");
    // These predicates replace the real folder check, so both outcomes can be tested without a
    // read-only folder: true keeps the preferred folder, false falls back to the temporary one.
    auto yes = [](const QString &) { return true; };
    auto no = [](const QString &) { return false; };
    QCOMPARE(firmwareReadbackName(image, "1", yes, tmp.path()), fw.filePath("USB1.b79"));
    QCOMPARE(firmwareReadbackName(image, "1", no, tmp.path()), tmp.filePath("USB1.b79"));
    // The folder need not exist, since here the name is only composed. Its trailing slash must not
    // be doubled.
    QCOMPARE(projectReadbackName("/p/bin/", "42", yes, tmp.path()), QString("/p/bin/ParGen_42.b79"));
    QCOMPARE(projectReadbackName("/p/bin/", "42", no, tmp.path()), tmp.filePath("ParGen_42.b79"));
}

void TestSerUpdateFiles::folder_check_tries_a_file() {
    QTemporaryDir d;
    QVERIFY(folderTakesFiles(d.path()));
    QFile f(d.filePath("plain"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(!folderTakesFiles(d.filePath("plain")));
    QVERIFY(!folderTakesFiles(d.filePath("missing")));
    // The check must remove whatever it created while trying the folder; only the file made by the
    // test may be left.
    QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{"plain"});
}

void TestSerUpdateFiles::create_readback_takes_the_next_free_name() {
    QTemporaryDir d;
    // Each field after the year has one digit, so the stamp is "2026345678" and its last digit is
    // the millisecond. Moving on by one gives 9, then 10 and 11.
    const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7, 8));
    const auto nameFor = [&d](const QString &stamp) { return d.filePath("USB" + stamp + ".b79"); };
    // Another updater's read-back under the name of t, and a FIFO under the next one.
    QFile other(nameFor("2026345678"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    QCOMPARE(other.write("theirs"), 6);
    other.close();
    // A FIFO holds its name just as a file does, so creation has to pass over it without opening
    // it.
    FifoGuard fifo(nameFor("2026345679"));
    QVERIFY(fifo.made());

    QString why;
    const QString mine = createReadback(nameFor, t, &why);
    // 8 is taken by the file and 9 by the FIFO, which leaves millisecond 10.
    QCOMPARE(mine, nameFor("20263456710"));
    QVERIFY(why.isEmpty());
    QCOMPARE(QFileInfo(mine).size(), 0);
    QFile again(nameFor("2026345678"));
    QVERIFY(again.open(QIODevice::ReadOnly));
    // The occupied file keeps its contents, which shows that creation neither truncates nor reuses
    // an existing file.
    QCOMPARE(again.readAll(), QByteArray("theirs"));
    // Two more at the same moment get names of their own.
    const QString second = createReadback(nameFor, t, &why);
    QCOMPARE(second, nameFor("20263456711"));
    QVERIFY(!fifo.fired());
}

void TestSerUpdateFiles::create_readback_refused() {
    QTemporaryDir d;
    QString why;
    // The parent folder does not exist, so no later stamp could succeed either. The call has to
    // return an empty name with a reason instead of searching on.
    const QString got =
        createReadback([&d](const QString &s) { return d.filePath("missing/ParGen_" + s + ".b79"); },
                       QDateTime::currentDateTime(), &why);
    QVERIFY(got.isEmpty());
    QVERIFY2(why.contains("missing/ParGen_"), qPrintable(why));
}

// The devices of a fleet start their read-backs together, many in one millisecond and more than
// a thousand in one second; each gets a name of its own, and the folder is looked at once for each.
void TestSerUpdateFiles::readbacks_of_one_second_data() {
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("msStep"); // between one device's moment and the next one's
    QTest::newRow("two at one moment") << 2 << 0;
    QTest::newRow("1500 at one moment") << 1500 << 0;
    QTest::newRow("1500 within one second") << 1500 << 1;
}

void TestSerUpdateFiles::readbacks_of_one_second() {
    QFETCH(int, devices);
    QFETCH(int, msStep);
    QTemporaryDir d;
    const QDateTime t(QDate(2026, 12, 14), QTime(10, 20, 30, 0));
    int asked = 0;
    const auto nameFor = [&](const QString &stamp) {
        // Counts the candidate names asked for, which shows how much searching createReadback
        // does.
        ++asked;
        return d.filePath("ParGen_" + stamp + ".b79");
    };
    QSet<QString> names;
    for (int i = 0; i < devices; ++i) {
        QString why;
        // The integer division puts three devices on each moment. With a step of 1 ms, 1500
        // devices span 0 to 499 ms, so names taken for one moment run into those of the next.
        const QString name = createReadback(nameFor, t.addMSecs(qint64(i / 3) * msStep), &why);
        QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("device %1: %2").arg(i).arg(why)));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    QCOMPARE(QDir(d.path()).entryList({"ParGen_*.b79"}, QDir::Files).size(), devices);
    // One candidate per device means that names already given out are not probed again. Starting
    // over from t at each call would ask 1 + 2 + ... + 1500 times in the largest case.
    QCOMPARE(asked, devices);
}

// Without leading zeros 10:20:01.023 and 10:20:12.003 read alike; the later one takes another name.
void TestSerUpdateFiles::readback_stamps_that_read_alike() {
    QTemporaryDir d;
    const auto nameFor = [&d](const QString &stamp) { return d.filePath("USB" + stamp + ".b79"); };
    QString why;
    const QString early = createReadback(nameFor, QDateTime(QDate(2026, 12, 14), QTime(10, 20, 1, 23)), &why);
    // The literal is split after the second: 10:20:1 and then 23 ms. Read as 10:20:12 and 3 ms,
    // the joined digits are the same.
    QCOMPARE(early, nameFor("2026121410201" "23"));
    const QString late = createReadback(nameFor, QDateTime(QDate(2026, 12, 14), QTime(10, 20, 12, 3)), &why);
    QVERIFY(!late.isEmpty());
    QVERIFY(late != early);
    QCOMPARE(QDir(d.path()).entryList({"USB*.b79"}, QDir::Files).size(), 2);
}

void TestSerUpdateFiles::check_image_data() {
    // Negative sizes are markers for check_image, which creates nothing for -1 and a folder for
    // -2.
    QTest::addColumn<qint64>("size"); // -1: no file, -2: a folder
    QTest::addColumn<int>("range");   // 0 Firmware, 1 Project, 3 Var
    QTest::addColumn<bool>("pastRangeAllowed");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("reason");
    // Indexes into the ranges array of check_image; the two must keep the same order.
    const int fw = 0, proj = 1, var = 3;
    auto c = [](ImageCheck v) { return int(v); };
    QTest::newRow("no file") << -1LL << fw << false << c(ImageCheck::Missing) << "not found";
    QTest::newRow("a folder") << -2LL << fw << false << c(ImageCheck::Missing) << "is a folder";
    QTest::newRow("empty") << 0LL << fw << true << c(ImageCheck::Empty) << "is empty";
    QTest::newRow("whole range") << 131072LL << fw << false << c(ImageCheck::Fits) << "";
    // 131200 is 131072 + 128, and the range 0x04000 to 0x23FFF holds 0x20000 = 131072 bytes.
    QTest::newRow("one block past the range")
        << 131200LL << fw << false << c(ImageCheck::PastRange) << "131200 bytes, larger than the 131072 bytes of its range 0x04000 to 0x23FFF";
    QTest::newRow("project one byte past")
        << 16385LL << proj << false << c(ImageCheck::PastRange) << "larger than the 16384 bytes of its range 0x24000";
    QTest::newRow("manual past the range") << 200000LL << fw << true << c(ImageCheck::Fits) << "";
    // Starting at 0x04000, 0xFFC000 bytes end exactly at 0xFFFFFF. One byte more is refused even
    // when passing the range is allowed.
    QTest::newRow("up to the last address") << 0xFFC000LL << fw << true << c(ImageCheck::Fits) << "";
    QTest::newRow("one byte past the last address")
        << 0xFFC001LL << fw << true << c(ImageCheck::PastMemory) << "at most 16760832";
    // From 0x10000 there is room for 0xFF0000 bytes, so the limit depends on where the range
    // starts and this size is one too many.
    QTest::newRow("var range, past the last address")
        << 0xFF0001LL << var << true << c(ImageCheck::PastMemory) << "0x10000";
    // Cut to 32 bits this size would be 0, and the next row's would be 128, a harmless-looking
    // single block. The arithmetic therefore has to stay in 64 bits.
    QTest::newRow("4 GiB") << 0x100000000LL << fw << true << c(ImageCheck::PastMemory) << "4294967296 bytes";
    QTest::newRow("4 GiB + one block, automatic")
        << 0x100000080LL << fw << false << c(ImageCheck::PastMemory) << "nothing was written";
}

void TestSerUpdateFiles::check_image() {
    QFETCH(qint64, size);
    QFETCH(int, range);
    QFETCH(bool, pastRangeAllowed);
    QFETCH(int, check);
    QFETCH(QString, reason);
    QTemporaryDir d;
    const QString path = d.filePath("image.bin");
    if (size == -2) {
        QVERIFY(QDir(d.path()).mkdir("image.bin"));
    } else if (size >= 0) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size)); // sparse: no real gigabytes
    }
    const boot::MemRange ranges[] = {boot::firmwareRange, boot::projectRange, boot::PG_Range, boot::varRange};
    // An impossible start value, so the comparison below fails if checkImage leaves the size
    // unset.
    qint64 got = -7;
    const ImageCheck result = checkImage(path, ranges[range], pastRangeAllowed, &got);
    QCOMPARE(int(result), check);
    // A missing file and a folder both report size 0, not the marker from the table.
    QCOMPARE(got, qMax<qint64>(size, 0));
    const QString text = imageProblem("Firmware image", path, ranges[range], result, got);
    QVERIFY2(text.contains(reason), qPrintable(text));
    // Every text contains the empty reason of the fitting rows, so this is the check that holds
    // them to no message at all.
    QCOMPARE(text.isEmpty(), result == ImageCheck::Fits);
}

void TestSerUpdateFiles::check_image_fifo_does_not_block() {
    QTemporaryDir d;
    FifoGuard fifo(d.filePath("sim48260.sim"));
    QVERIFY(fifo.made());
    QCOMPARE(checkImage(d.filePath("sim48260.sim"), boot::firmwareRange, false), ImageCheck::Missing);
    QFile f;
    QString why;
    QVERIFY(!openRegularFile(f, d.filePath("sim48260.sim"), QIODevice::ReadOnly, &why));
    QCOMPARE(why, QString("not a regular file"));
    // Write access with truncation must be refused as well, and must leave f closed.
    QVERIFY(
        !openRegularFile(f, d.filePath("sim48260.sim"), QIODevice::WriteOnly | QIODevice::Truncate, &why));
    QVERIFY(!f.isOpen());
    QVERIFY(!fifo.fired());
}

void TestSerUpdateFiles::compare_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("readback"); // "-" for none
    QTest::addColumn<bool>("same");
    QByteArray s300(300, 0);
    for (int i = 0; i < 300; ++i)
        s300[i] = char(i);
    // 300 bytes need three blocks of 128, so a device read in whole blocks returns 384 bytes, the
    // last 84 beyond the image.
    QByteArray padded = s300 + QByteArray(84, '\0');
    QByteArray late = padded;
    // Changes one bit at offset 250, inside the 300 bytes that count; a difference in the padding
    // would not matter.
    late[250] = char(late[250] ^ 1);
    QTest::newRow("equal") << s300 << s300 << true;
    QTest::newRow("read-back longer, whole blocks") << s300 << padded << true;
    QTest::newRow("difference past the first chunk") << s300 << late << false;
    // One byte missing is a failure even though all 299 present bytes agree.
    QTest::newRow("read-back shorter") << s300 << s300.left(299) << false;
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
        // b is closed by its destructor at the end of this block, so its bytes are on disk before
        // the comparison.
        QFile b(d.filePath("rb.b79"));
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write(readback);
    }
    QCOMPARE(Compare_Files(d.filePath("src.bin"), d.filePath("rb.b79")), same);
    // The read-back is removed whether or not the files agree; the source must stay.
    QVERIFY(!QFile::exists(d.filePath("rb.b79")));
    QVERIFY(QFile::exists(d.filePath("src.bin")));
    // A missing source is a failure too, and the read-back still goes.
    QFile c(d.filePath("rb.b79"));
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.close();
    QVERIFY(!Compare_Files(d.filePath("none.bin"), d.filePath("rb.b79")));
    QVERIFY(!QFile::exists(d.filePath("rb.b79")));
}

void TestSerUpdateFiles::compare_cannot_open() {
    QTemporaryDir d;
    QFile src(d.filePath("src.bin"));
    QVERIFY(src.open(QIODevice::WriteOnly));
    src.write(QByteArray(300, 7));
    src.close();
    QString why;
    // No read-back at all: a failure that says nothing about the device.
    QVERIFY(!Compare_Files(src.fileName(), d.filePath("rb.b79"), &why));
    QVERIFY2(why.contains("rb.b79"), qPrintable(why));
    // A FIFO swapped in for the source is refused, not waited on.
    QFile rb(d.filePath("rb.b79"));
    QVERIFY(rb.open(QIODevice::WriteOnly));
    // 384 bytes are the 300 of the source rounded up to whole blocks.
    rb.write(QByteArray(384, 7));
    rb.close();
    FifoGuard fifo(d.filePath("fifo.sim"));
    QVERIFY(!Compare_Files(d.filePath("fifo.sim"), rb.fileName(), &why));
    QVERIFY2(why.contains("not a regular file"), qPrintable(why));
    QVERIFY(!QFile::exists(rb.fileName()));
    QVERIFY(!fifo.fired());
    // Equal files leave no reason.
    QVERIFY(rb.open(QIODevice::WriteOnly));
    rb.write(QByteArray(384, 7));
    rb.close();
    // why still holds the text of the FIFO failure, so an empty string afterwards proves that
    // success clears it.
    QVERIFY(Compare_Files(src.fileName(), rb.fileName(), &why));
    QVERIFY(why.isEmpty());
}

void TestSerUpdateFiles::progress_data() {
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("end");
    QTest::addColumn<quint32>("cur");
    QTest::addColumn<int>("percent");
    QTest::newRow("at start") << 0x4000u << 0x23FFFu << 0x4000u << 0;
    QTest::newRow("half") << 0x4000u << 0x23FFFu << 0x14000u << 50;
    // 2 of 300 is 0.67 percent, which is cut to 0 and not rounded to 1.
    QTest::newRow("integer part") << 0u << 300u << 2u << 0;
    // One block is 128 of about 300 bytes, or 42.7 percent, cut to 42.
    QTest::newRow("one block of three") << 0x24000u << 0x2412Bu << 0x24080u << 42;
    // Start equals end, so a division by their difference must be avoided; 0 is expected although
    // cur lies beyond both.
    QTest::newRow("empty range") << 0x4000u << 0x4000u << 0x4080u << 0;
    // The last block is sent whole, so cur ends at 384 bytes for a range of 300; the result is
    // capped at 100.
    QTest::newRow("past the end is full") << 0x24000u << 0x2412Bu << 0x24180u << 100;
}

void TestSerUpdateFiles::progress() {
    QFETCH(quint32, start);
    QFETCH(quint32, end);
    QFETCH(quint32, cur);
    QFETCH(int, percent);
    QCOMPARE(progressPercent(start, end, cur), percent);
}

void TestSerUpdateFiles::status_texts() {
    QCOMPARE(initStatusText(2).text, QString("Device Not Found"));
    QCOMPARE(initStatusText(9).colour, StatusColour::Grey);
    // Code 7 exists for both phases with different texts, so the two tables cannot be swapped.
    QCOMPARE(firmStatusText(7).text, QString("File Firmware not found"));
    QCOMPARE(projStatusText(7).text, QString("File Project not found"));
    QCOMPARE(projStatusText(6).text, QString("Error After Read"));
    QCOMPARE(projStatusText(6).colour, StatusColour::Red);
    // A negative code must not index a table; it yields grey.
    QCOMPARE(firmStatusText(-1).colour, StatusColour::Grey);
}

// The Q_OBJECT class is defined in a .cpp file, so the generated .moc has to be included here,
// after the class.
QTEST_GUILESS_MAIN(TestSerUpdateFiles)
#include "tst_ser_update_files.moc"
