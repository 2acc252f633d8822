/*
 * Names the read-back files, checks whether a folder accepts new files, compares a read-back with
 * its source and turns addresses into a percentage. The functions share no state; the caller
 * supplies the time stamp and the folder check.
 */
#include "update_files.h"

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
    // open creates a real file with the X characters replaced by a unique part, and the destructor
    // deletes it on return.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe_XXXXXX")));
    return probe.open();
}

bool Compare_Files(const QString &source, const QString &readback) {
    bool same = false;
    {
        // The inner block closes both files before the removal below, since Windows does not
        // normally delete a file that is still open.
        QFile a(source);
        QFile b(readback);
        if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) {
            same = true;
            qint64 left = a.size();
            while (same && left > 0) {
                const QByteArray x = a.read(qMin<qint64>(left, 4096));
                // Asks for exactly as many bytes as the source gave, so a read-back that is too
                // short yields a shorter array and counts as different.
                const QByteArray y = b.read(x.size());
                // An empty chunk while bytes are still due means the source could not be read;
                // without this test left would never shrink and the loop would not end.
                if (x.isEmpty() || x != y)
                    same = false;
                left -= x.size();
            }
        }
    }
    QFile::remove(readback);
    return same;
}

int Progress_Percent(quint32 start, quint32 end, quint32 cur) {
    // cur must not lie below start, as the unsigned difference would wrap to a huge value.
    const quint32 done = cur - start;
    const quint32 total = end - start;
    if (done == 0 || total == 0)
        return 0;
    const double v = double(done) / double(total) * 100.0;
    return v >= 100.0 ? 100 : int(v);
}

} // namespace ser48260
