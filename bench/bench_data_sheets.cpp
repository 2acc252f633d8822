// What a data sheet costs to read, import and judge on the bus: peak memory and time of a large
// EDS and XDD (each read in a child process of its own, so one peak does not hide another), and
// the time of SW48260 --check-bus over 127 sheets of about 100 KB.
#include "project/bus_check.h"
#include "project/data_sheet.h"
#include "project/pdo_import.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The PDOs of a node with ID 5: four sent, four received, two bytes mapped each.
QByteArray edsPdos() {
    QByteArray b;
    for (int n = 0; n < 4; ++n) {
        // Communication objects start at 0x1800 for sent PDOs and at 0x1400 for received ones, and
        // the mapping object of each lies 0x200 higher. For n = 1 that gives 1801 with 1A01 and
        // 1401 with 1601.
        for (int base : {0x1800, 0x1400}) {
            const bool sent = base == 0x1800;
            const QByteArray idx = QByteArray::number(base + n, 16).toUpper();
            const QByteArray map = QByteArray::number(base + 0x200 + n, 16).toUpper();
            b += "[" + idx + "]\nParameterName=PDO\nObjectType=0x9\nSubNumber=2\n";
            // The COB-ID stays relative to the node ID, so the same text serves any node: for n =
            // 1 a sent PDO has $NODEID+0x280, which is 0x285 on node 5. manySheets relies on this
            // for its 127 nodes.
            b += "[" + idx + "sub1]\nParameterName=COB-ID\nDataType=0x0007\nAccessType=rw\nDefaultValue=$NODEID+0x" +
                 QByteArray::number((sent ? 0x180 : 0x200) + n * 0x100, 16) + "\n";
            b += "[" + map + "]\nParameterName=Map\nObjectType=0x9\nSubNumber=2\n";
            b += "[" + map + "sub0]\nDataType=0x0005\nAccessType=rw\nDefaultValue=1\n";
            // A mapping entry packs index, sub-index and length in bits: 0x2000, 0x00 and 0x10,
            // which is 16 bits. The object it names is the first section that the loop in writeEds
            // adds.
            b += "[" + map + "sub1]\nDataType=0x0007\nAccessType=rw\nDefaultValue=0x20000010\n";
        }
    }
    return b;
}

bool writeEds(const QString &path, int sections) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray b = "[FileInfo]\nFileName=big.eds\n[DeviceInfo]\nProductName=Big\nBaudRate_250=1\n"
                   "BaudRate_1000=1\n" +
                   edsPdos();
    // An index holds 256 sub-indexes, so i = 300 becomes [2001sub2c]. The 100,000 sections of the
    // large sheet end at index 0x2186.
    for (int i = 0; i < sections; ++i) {
        b += "[" + QByteArray::number(0x2000 + i / 256, 16).toUpper() + "sub" + QByteArray::number(i % 256, 16) +
             "]\nDataType=0x0007\nAccessType=rw\nDefaultValue=0\n";
        // The text goes out in pieces of about 64 KiB, so the bench need not hold a whole sheet in
        // memory. What is left after the loop, perhaps nothing, is written by the return line.
        if (b.size() > 65536) {
            if (f.write(b) != b.size())
                return false;
            b.clear();
        }
    }
    // QFile buffers its output, so a full disk may show only at the flush. Without it a truncated
    // sheet could be measured as if it were whole.
    return f.write(b) == b.size() && f.flush();
}

bool writeXdd(const QString &path, int objects) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray b = "<?xml version=\"1.0\"?>\n<ISO15745ProfileContainer><ISO15745Profile><ProfileBody>"
                   "<DeviceIdentity><productName>Big</productName></DeviceIdentity></ProfileBody>"
                   "</ISO15745Profile><ISO15745Profile><ProfileBody><ApplicationLayers><CANopenObjectList>\n";
    for (int n = 0; n < 4; ++n) {
        for (int base : {0x1800, 0x1400}) {
            // The XDD carries finished COB-IDs with node ID 5 already added: n = 2 gives 0x385
            // sent and 0x405 received. The EDS yields the same IDs on node 5, so measure can use
            // one node ID for both.
            const QByteArray cob = QByteArray::number((base == 0x1800 ? 0x185 : 0x205) + n * 0x100, 16);
            b += "<CANopenObject index=\"" + QByteArray::number(base + n, 16) +
                 "\" objectType=\"9\"><CANopenSubObject subIndex=\"01\" defaultValue=\"0x" + cob +
                 "\"/></CANopenObject>\n<CANopenObject index=\"" + QByteArray::number(base + 0x200 + n, 16) +
                 "\" objectType=\"9\"><CANopenSubObject subIndex=\"00\" defaultValue=\"1\"/>"
                 "<CANopenSubObject subIndex=\"01\" defaultValue=\"0x20000010\"/></CANopenObject>\n";
        }
    }
    // Each object takes an index of its own, so 9,000 of them run from 0x2000 to 0x4327. The
    // sub-index is a "0" and the loop number, which stays two digits for up to ten sub-objects.
    for (int i = 0; i < objects; ++i) {
        b += "<CANopenObject index=\"" + QByteArray::number(0x2000 + i, 16) + "\" objectType=\"9\">";
        for (int s = 0; s < 4; ++s)
            b += "<CANopenSubObject subIndex=\"0" + QByteArray::number(s) +
                 "\" dataType=\"0007\" defaultValue=\"0\"/>";
        b += "</CANopenObject>\n";
        if (b.size() > 65536) {
            if (f.write(b) != b.size())
                return false;
            b.clear();
        }
    }
    b += "</CANopenObjectList></ApplicationLayers><TransportLayers><PhysicalLayer><baudRate "
         "defaultValue=\"1000 Kbps\"><supportedBaudRate value=\"1000 Kbps\"/></baudRate></PhysicalLayer>"
         "</TransportLayers></ProfileBody></ISO15745Profile></ISO15745ProfileContainer>\n";
    return f.write(b) == b.size() && f.flush();
}

// VmHWM is the kernel's high-water mark of resident memory, which does not fall when memory is
// freed. From a line such as "VmHWM: 5120 kB" the label and the unit are cut away, leaving 5120.
// -1 means that /proc or the line is not there.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Child: read, import both ways and judge the sheet on a bus with a converter of node ID 10 (the
// judging only since the bus check exists: the figures before it are of reading and importing).
int measure(const QString &path) {
    // Taken before the sheet is touched, this is the cost of the bare process with its libraries,
    // the base against which the later peak is read.
    const long before = peakKiB();
    QElapsedTimer t;
    t.start();
    QString error;
    const auto sheet = DataSheet::read(path, &error);
    if (!sheet) {
        std::printf("error %s\n", qPrintable(error));
        return 1;
    }
    // The tables are named from the converter's side: what the node sends the converter receives,
    // so sent is filled from PdoTable::Receive.
    const NodePdoList sent = readNodePdos(*sheet, PdoTable::Receive, 5);
    const NodePdoList received = readNodePdos(*sheet, PdoTable::Transmit, 5);
    ConfigurationFiles files;
    files.parGen.values = ParGenValues::defaults();
    // The sheet is copied into the shared pointer that BusNode takes, so this copy falls within
    // the measured time and peak too.
    const auto findings = checkBus(files, {BusNode{std::make_shared<const DataSheet>(*sheet), 5}});
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // child splits this line at single spaces and picks the fields by position, so order and
    // spacing must change in both places together.
    std::printf("%ld %ld %.0f %lld %lld %lld\n", before, peakKiB(), ms, static_cast<long long>(sent.pdos.size()),
                static_cast<long long>(received.pdos.size()), static_cast<long long>(findings.size()));
    return 0;
}

void child(const char *what, const QString &path) {
    const qint64 bytes = QFileInfo(path).size();
    QProcess p;
    // The bench starts its own executable again; main sees --measure and goes to measure instead
    // of writing sheets.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), path});
    p.waitForFinished(600000);
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (f.size() < 5) {
        std::printf("| %s | %lld | failed: %s | | | |\n", what, static_cast<long long>(bytes),
                    f.join(' ').constData());
        return;
    }
    // The two memory figures come in KiB and are divided into MiB, so 5120 prints as 5.0. The
    // findings column shows "-" when the child gave five fields and no sixth.
    std::printf("| %s | %lld | %.1f | %.1f | %s | %s + %s | %s |\n", what, static_cast<long long>(bytes),
                f[0].toDouble() / 1024, f[1].toDouble() / 1024, f[2].constData(), f[3].constData(),
                f[4].constData(), f.value(5, "-").constData());
}

// 127 sheets of about 100 KB, node IDs 1 to 127 (one of them the converter's), checked by the
// program itself against an empty configuration; the best of three runs.
void manySheets(const QTemporaryDir &dir) {
    const QString config = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    QStringList args{QStringLiteral("--check-bus"), config};
    qint64 total = 0;
    // 1 to 127 is the full range of CANopen node IDs. The sheets share one text, but $NODEID gives
    // the first sent PDO 0x181 on node 1 and 0x1FF on node 127.
    for (int node = 1; node <= 127; ++node) {
        const QString path = dir.filePath(QStringLiteral("node%1.eds").arg(node));
        if (!writeEds(path, 1350))
            return;
        total += QFileInfo(path).size();
        args << QStringLiteral("%1@%2").arg(path).arg(node);
    }
    double best = 1e9;
    int lines = 0;
    // The shortest run is the one least disturbed by other work or a cold file cache. The clock
    // starts before the process does, so program start counts in the time. lines keeps the count
    // of the last run.
    for (int run = 0; run < 3; ++run) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(SW48260_DEFAULT_BIN_DIR "/SW48260"), args);
        p.waitForFinished(60000);
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        lines = int(p.readAllStandardOutput().count('\n'));
    }
    std::printf("\n| sheets | bytes in all | SW48260 --check-bus ms (best of 3, whole process) | lines |\n"
                "|---|---|---|---|\n| 127 | %lld | %.0f | %d |\n",
                static_cast<long long>(total), best, lines);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--measure"))
        return measure(args[1]);

    // The folder and its sheets are deleted when dir is destroyed at the end of main, so it has to
    // outlive the children that read from it.
    QTemporaryDir dir;
    const QString eds = dir.filePath(QStringLiteral("big.eds"));
    const QString xdd = dir.filePath(QStringLiteral("big.xdd"));
    if (!writeEds(eds, 100000) || !writeXdd(xdd, 9000))
        return 1;
    std::printf("| sheet | bytes | resident before MiB | peak resident MiB | ms | PDOs sent + received | bus findings |\n"
                "|---|---|---|---|---|---|---|\n");
    child("EDS, 100,000 sections", eds);
    child("XDD, 9,000 objects of 4 sub-objects", xdd);
    manySheets(dir);
    return 0;
}
