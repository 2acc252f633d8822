#include "common/image_shape.h"

#include <QFile>
#include <QTest>

#include <optional>

using DeviceProfiles::Image;

Q_DECLARE_METATYPE(std::optional<DeviceProfiles::Image>)

namespace {

QByteArray sample(const char *name) {
    QFile f(QStringLiteral(SW_TEST_DATA "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing sample %s", name);
    return f.readAll();
}

QByteArray erasedTail(QByteArray b, int to) {
    return b + QByteArray(to - b.size(), char(0xFF));
}

QByteArray changedAt(QByteArray b, int at) {
    b[at] = char(b[at] ^ 0x01);
    return b;
}

} // namespace

class TestImageShape : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shapeOf_data();
    void shapeOf();
};

void TestImageShape::shapeOf_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<Image>>("shape");
    const std::optional<Image> none;
    const QByteArray bank = sample("bank_sample.bin");
    const QByteArray bank2 = sample("bank2_sample.bin");
    const int tablesEnd = 0x15; // the sample's general block offset

    QTest::newRow("bank.bin") << bank << std::optional(Image::Configuration);
    QTest::newRow("bank.bin read back from memory") << erasedTail(bank, 16384) << std::optional(Image::Configuration);
    QTest::newRow("bank.bin without ParGen.xml") << bank.left(tablesEnd) << std::optional(Image::Configuration);
    QTest::newRow("bank.bin cut in its general block") << bank.left(tablesEnd + 5) << none;
    QTest::newRow("bank.bin with bytes after its block") << bank + QByteArray(1, '\0') << none;
    QTest::newRow("bank.bin with a table offset moved") << changedAt(bank, 4) << none;
    QTest::newRow("bank2.bin") << bank2 << std::optional(Image::DeviceParameter);
    QTest::newRow("bank2.bin read back from memory")
        << erasedTail(bank2, 16384) << std::optional(Image::DeviceParameter);
    QTest::newRow("bank2.bin with a byte changed") << changedAt(bank2, 100) << none;
    QTest::newRow("bank2.bin one byte short") << bank2.left(bank2.size() - 1) << none;
    QTest::newRow("erased memory") << QByteArray(16384, char(0xFF)) << none;
    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("a firmware image") << QByteArray(3000, 'x') << none;
}

void TestImageShape::shapeOf() {
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<Image>, shape);
    QCOMPARE(ImageShape::shapeOf(bytes), shape);
}

QTEST_GUILESS_MAIN(TestImageShape)
#include "tst_image_shape.moc"
