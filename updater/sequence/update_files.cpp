#include "updater/sequence/update_files.h"

#include "updater/link/regular_file.h"
#include "updater/link/tarm_ser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ser48260 {

QString Time_Stamp(const QDateTime &t) {
    const QDate d = t.date();
    const QTime h = t.time();
    QString s;
    for (int v : {d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second(), h.msec()})
        s += QString::number(v);
    return s;
}

QString Firmware_Readback_Name(const QString &firmwareFile, const QString &stamp,
                               const std::function<bool(const QString &)> &folderWritable,
                               const QString &tempFolder) {
    const QString name = QStringLiteral("USB") + stamp + QStringLiteral(".b79");
    const QString folder = QFileInfo(firmwareFile).absolutePath();
    if (folderWritable(folder))
        return QDir(folder).filePath(name);
    return QDir(tempFolder).filePath(name);
}

QString Project_Readback_Name(const QString &projectFolder, const QString &stamp) {
    return projectFolder + QStringLiteral("ParGen_") + stamp + QStringLiteral(".b79");
}

bool Folder_Takes_Files(const QString &folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe_XXXXXX")));
    return probe.open();
}

QString Create_Readback(const std::function<QString(const QString &stamp)> &nameFor, const QDateTime &t,
                        QString *why) {
    // A run of taken names means something else is wrong; give up rather than loop.
    constexpr int Tries = 1000;
    QString last;
    for (int i = 0; i < Tries; ++i) {
        const QString name = nameFor(Time_Stamp(t.addMSecs(i)));
        QFile f;
        QString error;
        if (Open_Regular_File(f, name, QIODevice::WriteOnly | QIODevice::NewOnly, &error))
            return name;
        last = name + QStringLiteral(": ") + error;
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            break; // not taken: the folder refuses new files
    }
    if (why)
        *why = last;
    return {};
}

Image_Check Check_Image(const QString &path, const boot::Mem_Range &range, bool pastRangeAllowed,
                        qint64 *size) {
    if (size)
        *size = 0;
    if (!Is_Regular_File(path))
        return Image_Check::Missing;
    const qint64 n = QFileInfo(path).size();
    if (size)
        *size = n;
    if (n <= 0)
        return Image_Check::Empty;
    if (n > Tarm_SER::Room_From(range.start))
        return Image_Check::Past_Memory;
    if (!pastRangeAllowed && n > qint64(range.bytes()))
        return Image_Check::Past_Range;
    return Image_Check::Fits;
}

QString Image_Problem(const QString &what, const QString &path, const boot::Mem_Range &range,
                      Image_Check check, qint64 size) {
    const QString shown = QDir::toNativeSeparators(path);
    switch (check) {
    case Image_Check::Fits:
        return {};
    case Image_Check::Missing:
        if (path.isEmpty())
            return QStringLiteral("%1: none named on the command line").arg(what);
        if (QFileInfo::exists(path))
            return QStringLiteral("%1 %2 is not a regular file").arg(what, shown);
        return QStringLiteral("%1 %2 does not exist").arg(what, shown);
    case Image_Check::Empty:
        return QStringLiteral("%1 %2 is empty: nothing was written").arg(what, shown);
    case Image_Check::Past_Range:
        return QStringLiteral("%1 %2 has %3 bytes, more than the %4 of its range: nothing was written")
            .arg(what, shown)
            .arg(size)
            .arg(range.bytes());
    case Image_Check::Past_Memory:
        return QStringLiteral("%1 %2 has %3 bytes; from address 0x%4 the device takes at most %5: nothing "
                              "was written")
            .arg(what, shown)
            .arg(size)
            .arg(range.start, 5, 16, QLatin1Char('0'))
            .arg(Tarm_SER::Room_From(range.start));
    }
    return {};
}

bool Compare_Files(const QString &source, const QString &readback, QString *why) {
    bool same = false;
    {
        QFile a;
        QFile b;
        QString error;
        if (!Open_Regular_File(a, source, QIODevice::ReadOnly, &error))
            error = QDir::toNativeSeparators(source) + QStringLiteral(": ") + error;
        else if (!Open_Regular_File(b, readback, QIODevice::ReadOnly, &error))
            error = QDir::toNativeSeparators(readback) + QStringLiteral(": ") + error;
        if (error.isEmpty()) {
            same = true;
            qint64 left = a.size();
            while (same && left > 0) {
                const QByteArray x = a.read(qMin<qint64>(left, 4096));
                const QByteArray y = b.read(x.size());
                if (x.isEmpty()) {
                    error = QDir::toNativeSeparators(source) + QStringLiteral(": ") + a.errorString();
                    same = false;
                } else if (x != y) {
                    same = false;
                }
                left -= x.size();
            }
        }
        if (why)
            *why = error;
    }
    QFile::remove(readback);
    return same;
}

int Progress_Percent(quint32 start, quint32 end, quint32 cur) {
    const quint32 done = cur - start;
    const quint32 total = end - start;
    if (done == 0 || total == 0)
        return 0;
    const double v = double(done) / double(total) * 100.0;
    return v >= 100.0 ? 100 : int(v);
}

} // namespace ser48260
