// The commissioning report of a configuration with 16 rows in each PDO table: made in this
// process (read, check, build in memory, lay out, write) and as the whole command.
//   build/bench/bench_report [RUNS]
#include "report/report_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

bool write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// 16 receive and 16 transmit rows on the device that takes them.
bool makeConfiguration(const QString &dir) {
    // The transmit element is spelled Trasmit_PDO here and in its closing tag below; the two must
    // match or the XML is not well formed.
    QByteArray receive = "<rpdodef>\n", transmit = "<Trasmit_PDO>\n";
    for (int i = 0; i < 16; ++i) {
        // The IDs are written in decimal, 385 to 400 for this table and 513 to 528 for the other.
        // Dimension runs through 1 to 8 twice, up to the 8 data bytes of a CAN frame: i = 9 gives
        // COB-ID 394, Dimension 2 and In_9.
        receive += QStringLiteral("  <row COB-ID=\"%1\" Dimension=\"%2\" TimeOut=\"100\" Mnemonic=\"In_%3\"/>\n")
                       .arg(0x181 + i)
                       .arg(1 + i % 8)
                       .arg(i)
                       .toUtf8();
        transmit += QStringLiteral("  <row COB-ID=\"%1\" Dimension=\"%2\" OnTimer=\"Y\" Timer=\"500\" Mnemonic=\"Out_%3\"/>\n")
                        .arg(0x201 + i)
                        .arg(1 + i % 8)
                        .arg(i)
                        .toUtf8();
    }
    // mkpath comes first because it makes the configuration folder along with bin, and the writes
    // need that folder. The chain stops at the first failure.
    return QDir().mkpath(dir + QStringLiteral("/bin")) &&
           write(dir + QStringLiteral("/ParGen.xml"),
                 "<GeneralParameter><Device_Type>1</Device_Type><CAN_ID>12</CAN_ID></GeneralParameter>\n") &&
           write(dir + QStringLiteral("/rpdodef.xml"), receive + "</rpdodef>\n") &&
           write(dir + QStringLiteral("/Transmit_Pdo.xml"), transmit + "</Trasmit_PDO>\n");
}

// The list is taken by value because it gets sorted. An even count yields the upper of the two
// middle values: 1, 2, 3, 4 gives 3.
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv) {
    // Qt picks its platform plugin when the application object is made, so this must be set before
    // it. The report can then be laid out without a display, and the child processes inherit the
    // setting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    // Text that is not a number becomes 0 in atoi and is raised to one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("Line16"));
    if (!makeConfiguration(dir)) {
        out << "cannot make the configuration\n";
        return 1;
    }
    // Both passes fill the request alike except for the file name, so its ending is what tells the
    // PDF from the HTML.
    for (const QString &name : {QStringLiteral("report.pdf"), QStringLiteral("report.html")}) {
        QList<double> ms;
        for (int i = 0; i < runs; ++i) {
            ReportRequest request;
            request.folder = dir;
            request.file = tmp.filePath(name);
            request.program = QStringLiteral("SW48260 bench");
            request.madeAt = QDateTime::currentDateTime();
            QString why;
            QElapsedTimer t;
            // The clock starts after the request is filled, so it covers the report alone.
            t.start();
            if (writeCommissioningReport(request, StringTables::english(), &why) != ReportResult::Written) {
                out << why << '\n';
                return 1;
            }
            ms << double(t.nsecsElapsed()) / 1e6;
        }
        out << name << " in this process: median " << median(ms) << " ms of " << runs << " runs, "
            << QFileInfo(tmp.filePath(name)).size() << " bytes\n";
        QList<double> whole;
        // Whole processes are slower to repeat, so at most ten are run even when more were asked
        // for.
        for (int i = 0; i < std::min(runs, 10); ++i) {
            QProcess p;
            QElapsedTimer t;
            t.start();
            p.start(QStringLiteral(SW48260_DEFAULT_BIN_DIR "/SW48260"),
                    {QStringLiteral("--report"), dir, tmp.filePath(name)});
            // A program that does not start, runs past 20 s or exits with an error ends the bench,
            // so no such run enters the median.
            if (!p.waitForFinished(20000) || p.exitCode() != 0) {
                out << "SW48260 --report failed: " << p.readAllStandardError() << '\n';
                return 1;
            }
            whole << double(t.nsecsElapsed()) / 1e6;
        }
        out << name << " as SW48260 --report (start to exit): median " << median(whole) << " ms\n";
    }
    return 0;
}
