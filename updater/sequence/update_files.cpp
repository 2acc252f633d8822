/*
 * Handles the files around a device update: it checks an image against its memory range before
 * writing, words the reason when it does not fit, names and creates the file that takes the memory
 * read back, and compares that file with its source. The result and size from checkImage are what
 * imageProblem turns into text. Creating a read-back claims its name on disk, and Compare_Files
 * deletes the file again. The one state kept between calls is the table of last taken moments in
 * createReadback, guarded by a mutex.
 */
#include "updater/sequence/update_files.h"

#include "common/file_set_writer.h"
#include "updater/link/regular_file.h"
#include "updater/link/tarm_ser.h"
#include "updater/sequence/update_account.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryFile>

namespace ser48260 {

// Without padding, different moments can share a stamp: 11 January and 1 November 2014 both begin
// "2014111". A stamp alone therefore does not make a name unique; createReadback relies on
// exclusive creation for that.
QString timeStamp(const QDateTime &t) {
    const QDate d = t.date();
    const QTime h = t.time();
    QString s;
    for (int v : {d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second(), h.msec()})
        s += QString::number(v);
    return s;
}

QString firmwareReadbackName(const QString &firmwareFile, const QString &stamp,
                             const std::function<bool(const QString &)> &folderWritable,
                             const QString &tempFolder) {
    const QString name = QStringLiteral("USB") + stamp + QStringLiteral(".b79");
    const QString folder = QFileInfo(firmwareFile).absolutePath();
    if (folderWritable(folder))
        return QDir(folder).filePath(name);
    return QDir(tempFolder).filePath(name);
}

QString projectReadbackName(const QString &projectFolder, const QString &stamp,
                            const std::function<bool(const QString &)> &folderWritable,
                            const QString &tempFolder) {
    const QString name = QStringLiteral("ParGen_") + stamp + QStringLiteral(".b79");
    // Plain joining needs projectFolder to end with its separator: "prj/" gives a file inside prj,
    // while "prj" would give "prjParGen_..." beside it.
    if (folderWritable(projectFolder))
        return projectFolder + name;
    return QDir(tempFolder).filePath(name);
}

// The probe file is removed again when the QTemporaryFile goes out of scope.
bool folderTakesFiles(const QString &folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe_XXXXXX")));
    return probe.open();
}

QString createReadback(const std::function<QString(const QString &stamp)> &nameFor, const QDateTime &t,
                       QString *why) {
    // A run of taken names means something else is wrong; give up rather than loop.
    constexpr int Tries = 1000;
    // The last moment whose name this program took, by the name without its stamp.
    static QMutex lock;
    static QHash<QString, QDateTime> lastTaken;

    const QString firstStamp = timeStamp(t);
    const QString first = nameFor(firstStamp);
    // The last occurrence is the one in the file name, as a folder in the path may hold the same
    // digits. nameFor must put the stamp into its result unchanged for this split to work.
    const qsizetype at = first.lastIndexOf(firstStamp);
    const QString before = first.left(at);
    const QString after = first.mid(at + firstStamp.size());
    const QString key = before + u'*' + after;

    // Held until the name is created and recorded, so that threads take their names one after
    // another and each sees the moment the one before it took.
    const QMutexLocker locked(&lock);
    QDateTime from = t;
    // Also covers a clock set back: if the last name took .045 and t is .045 or earlier, the
    // search starts at .046.
    if (const auto last = lastTaken.constFind(key); last != lastTaken.cend() && *last >= from)
        from = last->addMSecs(1);
    QString last;
    for (int i = 0; i < Tries; ++i) {
        const QDateTime moment = from.addMSecs(i);
        const QString name = before + timeStamp(moment) + after;
        QFile f;
        QString error;
        if (openRegularFile(f, name, QIODevice::WriteOnly | QIODevice::NewOnly, &error)) {
            lastTaken.insert(key, moment);
            return name;
        }
        last = name + QStringLiteral(": ") + error;
        // A link whose target is gone does not count as existing, yet it occupies the name, so it
        // is asked about separately and the next moment is tried.
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            break; // not taken: the folder refuses new files
    }
    if (why)
        *why = last;
    return {};
}

ImageCheck checkImage(const QString &path, const boot::MemRange &range, bool pastRangeAllowed, qint64 *size) {
    if (size)
        *size = 0;
    // Comes before the image is looked at, because completing the change can replace the image
    // itself and so alter its presence and size.
    if (!path.isEmpty() && !FileSetWriter::finishInterrupted(QFileInfo(path).absolutePath(), nullptr))
        return ImageCheck::Unfinished;
    if (!isRegularFile(path))
        return ImageCheck::Missing;
    const qint64 n = QFileInfo(path).size();
    if (size)
        *size = n;
    if (n <= 0)
        return ImageCheck::Empty;
    // Tested before the range and regardless of pastRangeAllowed, which lifts only the range
    // limit.
    if (n > Tarm_SER::roomFrom(range.start))
        return ImageCheck::PastMemory;
    if (!pastRangeAllowed && n > qint64(range.bytes()))
        return ImageCheck::PastRange;
    return ImageCheck::Fits;
}

QString imageProblem(const QString &what, const QString &path, const boot::MemRange &range, ImageCheck check,
                     qint64 size) {
    const QString shown = QDir::toNativeSeparators(path);
    switch (check) {
    case ImageCheck::Fits:
        return {};
    case ImageCheck::Missing:
        if (path.isEmpty())
            return QStringLiteral("%1: none named on the command line").arg(what);
        // A folder also exists, so it has to be told apart before the more general test below.
        if (QFileInfo(path).isDir())
            return QStringLiteral("%1 %2 is a folder").arg(what, shown);
        if (QFileInfo::exists(path))
            return QStringLiteral("%1 %2 is not a regular file").arg(what, shown);
        return QStringLiteral("%1 %2 not found").arg(what, shown);
    case ImageCheck::Empty:
        return QStringLiteral("%1 %2 is empty: nothing was written").arg(what, shown);
    case ImageCheck::PastRange:
        return QStringLiteral("%1 %2 has %3 bytes, larger than the %4 bytes of its range %5 to %6: "
                              "nothing was written")
            .arg(what, shown)
            .arg(size)
            .arg(range.bytes())
            .arg(hexAddress(range.start), hexAddress(range.end));
    // checkImage kept no reason, so the completion is attempted again to obtain one; this case
    // works on the disk and does not merely format text.
    case ImageCheck::Unfinished: {
        QString why;
        FileSetWriter::finishInterrupted(QFileInfo(path).absolutePath(), &why);
        return QStringLiteral("%1 %2: %3: nothing was written").arg(what, shown, why);
    }
    case ImageCheck::PastMemory:
        return QStringLiteral("%1 %2 has %3 bytes; from address %4 the device takes at most %5: nothing "
                              "was written")
            .arg(what, shown)
            .arg(size)
            .arg(hexAddress(range.start))
            .arg(Tarm_SER::roomFrom(range.start));
    }
    return {};
}

// With an image of 10 bytes, a matching read-back of 12 gives -1 and one that stops after 7
// matching bytes gives 7.
qint64 firstDifference(const QByteArray &image, const QByteArray &readback) {
    const qsizetype n = qMin(image.size(), readback.size());
    for (qsizetype i = 0; i < n; ++i)
        if (image[i] != readback[i])
            return i;
    return readback.size() < image.size() ? readback.size() : -1;
}

bool Compare_Files(const QString &source, const QString &readback, QString *why, qint64 *firstDifference) {
    bool same = false;
    qint64 at = 0;
    qint64 differs = -1;
    {
        QFile a;
        QFile b;
        QString error;
        if (!openRegularFile(a, source, QIODevice::ReadOnly, &error))
            error = QDir::toNativeSeparators(source) + QStringLiteral(": ") + error;
        else if (!openRegularFile(b, readback, QIODevice::ReadOnly, &error))
            error = QDir::toNativeSeparators(readback) + QStringLiteral(": ") + error;
        if (error.isEmpty()) {
            same = true;
            qint64 left = a.size();
            while (same && left > 0) {
                const QByteArray x = a.read(qMin<qint64>(left, 4096));
                // A read-back that ends early yields a shorter y, which counts as a difference at
                // its end: for 5000 source bytes against 4500, the second block compares 904 with
                // 404 and differs becomes 4096 + 404 = 4500.
                const QByteArray y = b.read(x.size());
                if (x.isEmpty()) {
                    error = QDir::toNativeSeparators(source) + QStringLiteral(": ") + a.errorString();
                    same = false;
                } else if (const qint64 i = ser48260::firstDifference(x, y); i >= 0) {
                    same = false;
                    differs = at + i;
                }
                left -= x.size();
                at += x.size();
            }
        }
        if (why)
            *why = error;
    }
    // The offset is -1 both for equal files and for a file that could not be read; the return
    // value and why tell these apart.
    if (firstDifference)
        *firstDifference = differs;
    QFile::remove(readback);
    return same;
}

// Expects cur at or after start, as the unsigned difference would wrap to a huge count. The
// fraction is cut off, not rounded, so 999 of 1000 bytes shows 99 and 100 appears only at the end.
int progressPercent(quint32 start, quint32 end, quint32 cur) {
    const quint32 done = cur - start;
    const quint32 total = end - start;
    if (done == 0 || total == 0)
        return 0;
    const double v = double(done) / double(total) * 100.0;
    return v >= 100.0 ? 100 : int(v);
}

} // namespace ser48260
