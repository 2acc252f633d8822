/*
 * Tests how typed text becomes a 32-bit signed integer. Each row goes through parseIntText, which
 * returns an empty optional for text it refuses, and through intTextOr, which returns the caller's
 * fallback instead. The rows settle the prefixes, signs, blanks and range limits.
 */
#include "project/int_text.h"

#include <QTest>

class TestIntText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses_data();
    void parses();
};

void TestIntText::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint32>("value");

    QTest::newRow("decimal") << "385" << true << 385;
    QTest::newRow("0x prefix") << "0x181" << true << 385;
    QTest::newRow("0X prefix") << "0X181" << true << 385;
    QTest::newRow("dollar prefix") << "$181" << true << 385;
    QTest::newRow("x prefix") << "x181" << true << 385;
    QTest::newRow("X prefix lower digits") << "Xabc" << true << 0xabc;
    // Without a prefix the digits are decimal; the same digits as "$181" give 385.
    QTest::newRow("plain 181 is decimal") << "181" << true << 181;
    QTest::newRow("leading blanks") << "   385" << true << 385;
    QTest::newRow("trailing blank") << "385 " << false << 0;
    QTest::newRow("leading tab") << "\t385" << false << 0;
    QTest::newRow("blank after sign") << "- 5" << false << 0;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("minus sign") << "-7" << true << -7;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("negative 0x") << "-0x10" << true << -16;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("prefix only") << "$" << false << 0;
    QTest::newRow("0x only") << "0x" << false << 0;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading zeros") << "000000000000042" << true << 42;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    QTest::newRow("int max + 1") << "2147483648" << false << 0;
    // Written as an expression because 2147483648 does not fit an int, and the column needs
    // exactly a qint32.
    QTest::newRow("int min") << "-2147483648" << true << qint32(-2147483647 - 1);
    QTest::newRow("int min - 1") << "-2147483649" << false << 0;
    // Hex is taken as a 32-bit pattern, so eight digits may set the sign bit, while decimal
    // 2147483648 is refused.
    QTest::newRow("hex all ones is -1") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex 80000000") << "0x80000000" << true << qint32(-2147483647 - 1);
    QTest::newRow("hex nine digits") << "$100000000" << false << 0;
    // Ten digits pass here and nine fail above: the value counts, not the length.
    QTest::newRow("hex leading zeros do not count") << "$0000000001" << true << 1;
    QTest::newRow("hex digit in decimal") << "12A" << false << 0;
    QTest::newRow("bad hex digit") << "0x1G" << false << 0;
    QTest::newRow("decimal fraction") << "1,5" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("grouped digits") << "10 001" << false << 0;
    QTest::newRow("double sign") << "--5" << false << 0;
    // Unicode counts these as digits, so a check with QChar::isDigit would let them in.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\xD9\xA3") << false << 0;
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\xEF\xBC\x95") << false << 0;
    QTest::newRow("huge decimal") << "99999999999999999999999" << false << 0;
}

void TestIntText::parses() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint32, value);
    const auto got = parseIntText(text);
    QCOMPARE(got.has_value(), valid);
    if (valid)
        QCOMPARE(*got, value);
    // No row has the value 4711, so getting it back shows that the fallback was used. The 0 in the
    // refused rows is a filler and is not compared.
    QCOMPARE(intTextOr(text, 4711), valid ? value : 4711);
}

QTEST_GUILESS_MAIN(TestIntText)
#include "tst_int_text.moc"
