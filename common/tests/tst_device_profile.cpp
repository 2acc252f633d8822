#include "common/device_profile.h"

#include <QTest>

using namespace DeviceProfiles;

class TestDeviceProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data();
    void lookup();
    void eachImageAndLinkHasItsGeneration();
};

void TestDeviceProfile::lookup_data() {
    QTest::addColumn<qint64>("deviceType");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("known");
    QTest::newRow("older device") << qint64(0) << 0 << true;
    QTest::newRow("Dip-Switch device") << qint64(1) << 1 << true;
    QTest::newRow("next number, unknown") << qint64(2) << 0 << false;
    QTest::newRow("negative") << qint64(-1) << 0 << false;
    QTest::newRow("wider than int") << (qint64(1) << 32) + 1 << 0 << false;
}

void TestDeviceProfile::lookup() {
    QFETCH(qint64, deviceType);
    QFETCH(int, expected);
    QFETCH(bool, known);
    QCOMPARE(forDeviceType(deviceType).deviceType, expected);
    QCOMPARE(isKnown(deviceType), known);
}

void TestDeviceProfile::eachImageAndLinkHasItsGeneration() {
    // The update road, the image and the firmware go together: the serial road sends bank.bin.
    for (const Profile &p : all()) {
        QCOMPARE(&forImage(p.image), &p);
        QCOMPARE(&forLink(p.link), &p);
        QVERIFY(p.pdoRows <= mostPdoRows());
        QCOMPARE(p.bootPort != 0, p.link == Link::Ethernet);
    }
    QCOMPARE(imageFileName(forLink(Link::Serial).image), QStringLiteral("bank.bin"));
    QCOMPARE(imageFileName(forLink(Link::Ethernet).image), QStringLiteral("bank2.bin"));
}

QTEST_GUILESS_MAIN(TestDeviceProfile)
#include "tst_device_profile.moc"
