// Times the configurator's XML readers on hostile but small files: what a reader costs before it
// answers, and what Qt's DOM alone would have cost on the same bytes.
#include "project/pdo_files.h"
#include "shell/settings_file.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The attribute names are numbered because a repeated name in one element is not well-formed XML
// and would end the parse early. With 2 attributes the result is <rpdodef><row a0="0"
// a1="1"/></rpdodef>.
QByteArray oneElement(int attributes) {
    QByteArray b = "<rpdodef><row";
    for (int i = 0; i < attributes; ++i)
        b += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 10) + "\"";
    return b + "/></rpdodef>";
}

// Repeats one row as long as the file stays under size. The 12 bytes held back cover the 11 of the
// closing tag and its line feed. With no attributes a row is 7 bytes, which gives the largest
// number of elements for the size.
QByteArray rows(qsizetype size, int attributes) {
    QByteArray row = "<row";
    for (int i = 0; i < attributes; ++i)
        row += " a" + QByteArray::number(i) + "=\"1\"";
    row += "/>\n";
    QByteArray b = "<rpdodef>\n";
    while (b.size() + row.size() < size - 12)
        b += row;
    return b + "</rpdodef>\n";
}

// Spreads size over 1000 rows of four values. For 4 MiB, 4194264 / 1000 / 4 - 20 gives 1028
// characters per value; the 20 taken off four times leaves room for the 52 characters of names and
// marks in a row. The file comes to 4164019 bytes, just under 4 MiB.
QByteArray rowsWithValues(qsizetype size) {
    const QByteArray value((size - 40) / 1000 / 4 - 20, 'v');
    QByteArray b = "<rpdodef>";
    for (int i = 0; i < 1000; ++i)
        b += "<row COB-ID=\"" + value + "\" Dimension=\"" + value + "\" TimeOut=\"" + value +
             "\" Mnemonic=\"" + value + "\"/>";
    return b + "</rpdodef>";
}

// Puts the bulk into the attributes of one element, followed by a normal project name. The closing
// text is longer than the 40 bytes held back, so the result ends slightly above size.
QByteArray settingsWithAttributes(qsizetype size) {
    QByteArray b = "<Conf_Settings><lastproj";
    for (int i = 0; b.size() < size - 40; ++i)
        b += " a" + QByteArray::number(i) + "=\"\"";
    return b + "><projectname>P</projectname></lastproj></Conf_Settings>";
}

// The last element can end at most 17 bytes below size and the closing tag takes 16, so the result
// stays under size.
QByteArray settingsWithElements(qsizetype size) {
    QByteArray b = "<Conf_Settings>";
    while (b.size() < size - 20)
        b += "<x/>";
    return b + "</Conf_Settings>";
}

double ms(QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Times the reader on a real file and then the DOM on the same bytes in memory, so the first
// figure also includes opening and reading the file. If the file cannot be written, the row is
// left out.
void run(const char *name, const QByteArray &bytes, bool settings) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.xml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return;
    // Closing flushes the buffered bytes; without it the reader could find a shortened file.
    f.close();
    QElapsedTimer t;
    t.start();
    QString outcome;
    if (settings) {
        outcome = readSettingsFile(path) ? QStringLiteral("read") : QStringLiteral("counts as missing");
    } else {
        const RpdoFile r = readRpdoFile(path);
        outcome =
            r.state == ProjectXml::State::Loaded ? QStringLiteral("%1 rows").arg(r.rows.size()) : r.error;
    }
    // Taken before the restart and after the outcome text has been made, a small fixed cost beside
    // the parse.
    const double reader = ms(t);
    t.restart();
    QDomDocument dom;
    dom.setContent(bytes);
    const double domOnly = ms(t);
    std::printf("| %s | %lld | %.0f | %.0f | %s |\n", name, static_cast<long long>(bytes.size()), reader,
                domOnly, qPrintable(outcome.left(90)));
}

} // namespace

int main() {
    std::printf("| file | bytes | reader ms | QDom alone ms | outcome |\n|---|---|---|---|---|\n");
    run("one element, 100,000 attributes", oneElement(100000), false);
    run("rows of 64 attributes, 4 MiB", rows(4 * 1024 * 1024, 64), false);
    run("rows of 5 attributes, 4 MiB", rows(4 * 1024 * 1024, 5), false);
    run("empty rows, 4 MiB", rows(4 * 1024 * 1024, 0), false);
    run("1000 rows of 4 attributes, long values, 4 MiB", rowsWithValues(4 * 1024 * 1024), false);
    // The markup around the value takes 37 bytes and 40 are held back, so the file is 3 bytes
    // short of 4 MiB.
    run("one value of 4 MiB",
        "<rpdodef><row Mnemonic=\"" + QByteArray(4 * 1024 * 1024 - 40, 'm') + "\"/></rpdodef>", false);
    // 599000 comments of 7 bytes plus 19 bytes of root tags make 4193019 bytes, under 4 MiB, with
    // no row at all.
    run("comments, 4 MiB", "<rpdodef>" + QByteArray("<!---->").repeated(599000) + "</rpdodef>", false);
    run("Fabrikor.xml, one element, 869 KB of attributes", settingsWithAttributes(869 * 1024), true);
    run("Fabrikor.xml, 869 KB of empty elements", settingsWithElements(869 * 1024), true);
    run("Fabrikor.xml, 1 MiB of empty elements", settingsWithElements(1024 * 1024 - 1), true);
    return 0;
}
