/*
 * Feeds xml_bounds::fault texts that sit on a limit or just past it, along with markup that would
 * fool a plain count of '=' signs. The data slots build the rows, and a refusal row also names a
 * piece of the expected message, so a text refused for the wrong reason fails too. The last test
 * repeats the check with the wider limits of device descriptions.
 */
#include "project/xml_bounds.h"

#include <QTest>

namespace {

// The names a0, a1, a2 must differ: a repeated attribute name is not well-formed and would be
// refused for that instead. The row element follows the nine characters of the rpdodef tag, so it
// starts at column 10, which the refusal rows rely on.
QByteArray elementWithAttributes(int count) {
    QByteArray b = "<rpdodef><row";
    for (int i = 0; i < count; ++i)
        b += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    return b + "/></rpdodef>";
}

// With its byte-order mark, as another editor may save it.
QByteArray utf16(const QString &text) {
    // FF FE marks little-endian order. QString counts 16-bit units, hence twice the size in bytes.
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

class TestXmlBounds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accepts_data();
    void accepts();
    void refuses_data();
    void refuses();
    void device_descriptions_have_room_for_large_devices();
};

void TestXmlBounds::accepts_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("project file") << QByteArray(
        "<rpdodef>\n  <row COB-ID=\"385\" Dimension=\"8\" TimeOut=\"\" "
        "Mnemonic=\"a=b &gt; c\"/>\n</rpdodef>\n<!--SW_VERSION = 2.102-->\n");
    QTest::newRow("as many attributes as allowed") << elementWithAttributes(xml_bounds::maxAttributes);
    // Equals signs in values, comments, CDATA and instructions are not attributes.
    QTest::newRow("equals signs elsewhere")
        << QByteArray("<?xml version=\"1.0\"?><!-- <a b=1 c=2> --><r x='=\"=' y=\"'=='\">") +
               QByteArray(200, '=') + "<![CDATA[<a " + QByteArray(200, '=') + ">]]><?pi a=b c=d?></r>";
    QTest::newRow("UTF-16 with mark") << utf16(QString::fromLatin1(elementWithAttributes(3)));
    QTest::newRow("deep as allowed") << QByteArray("<a>").repeated(xml_bounds::maxDepth) +
                                            QByteArray("</a>").repeated(xml_bounds::maxDepth);
}

void TestXmlBounds::accepts() {
    QFETCH(QByteArray, xml);
    const auto fault = xml_bounds::fault(xml);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
}

void TestXmlBounds::refuses_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("one attribute too many")
        << elementWithAttributes(xml_bounds::maxAttributes + 1) << "more than 64 attributes";
    QTest::newRow("100,000 attributes") << elementWithAttributes(100000) << "line 1, column 10";
    QTest::newRow("attributes on a later line")
        << QByteArray("<r>\n\n  ") + elementWithAttributes(100) << "line 3, column 12";
    QTest::newRow("UTF-16, too many attributes")
        << utf16(QString::fromLatin1(elementWithAttributes(xml_bounds::maxAttributes + 1))) << "attributes";
    QTest::newRow("document type") << QByteArray("<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>")
                                   << "document type declaration";
    // The length is passed because the constructor would otherwise stop at the NUL and drop it
    // from the test.
    QTest::newRow("NUL in an attribute name")
        << QByteArray("<rpdodef><row COB\0-ID=\"385\" Dimension=\"8\"/></rpdodef>", 50) << "U+0000";
    QTest::newRow("NUL in an element name")
        << QByteArray("<rpdodef><r\0ow COB-ID=\"385\"/></rpdodef>", 38) << "line 1";
    QTest::newRow("NUL in a value") << QByteArray("<r a=\"1\0\"/>", 11) << "line 1";
    // Left unclosed on purpose: the 65th start tag is refused before the reader can miss the end
    // tags.
    QTest::newRow("too deep") << QByteArray("<a>").repeated(xml_bounds::maxDepth + 1) << "nested deeper";
    QTest::newRow("cut short") << QByteArray("<GeneralParameter><CAN_ID>1") << "Premature end";
}

void TestXmlBounds::refuses() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, mentions);
    const auto fault = xml_bounds::fault(xml);
    QVERIFY(fault);
    // QVERIFY has left the method if there was no fault, so the dereference has a value.
    QVERIFY2(fault->contains(mentions), qPrintable(*fault));
}

void TestXmlBounds::device_descriptions_have_room_for_large_devices() {
    // Twenty thousand parameters of two attributes: ten times a stack's demo device.
    auto elements = [](int count) {
        return "<d>" + QByteArray("<p a=\"1\" b=\"2\"/>\n").repeated(count) + "</d>";
    };
    QVERIFY(xml_bounds::fault(elements(20000)));
    const auto fault = xml_bounds::fault(elements(20000), xml_bounds::deviceDescription);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
    // The enclosing d element counts too, so 100,000 p elements make 100,001 nodes, one over the
    // limit.
    QVERIFY(xml_bounds::fault(elements(xml_bounds::deviceDescription.nodes), xml_bounds::deviceDescription));
}

QTEST_GUILESS_MAIN(TestXmlBounds)
#include "tst_xml_bounds.moc"
