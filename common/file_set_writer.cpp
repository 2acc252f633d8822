#include "common/file_set_writer.h"

#include "common/file_sync.h"
#include "common/signal_hold.h"
#include "common/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The list of the files being replaced; while it exists, the change is carried through.
const QString kChangeList = QStringLiteral(".sw-change");
const QString kNewSuffix = QStringLiteral(".sw-new");

QString temporaryName(const QString &name) {
    return QLatin1Char('.') + name + kNewSuffix;
}

// A file under a name we know, so that a kill leaves nothing the next run cannot find.
bool writeNamed(const QString &path, const QByteArray &bytes, QString *why) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *why = file.errorString();
        return false;
    }
    if (!writeEvery(file, bytes, why) || !flushedWhole(file, bytes.size(), why) || !syncFile(file, why))
        return false;
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace

FileSetWriter::FileSetWriter(const QString &folder) : m_folder(folder) {}

FileSetWriter::~FileSetWriter() = default;

void FileSetWriter::add(const QString &name, const QByteArray &bytes) {
    m_names << name;
    m_contents << bytes;
}

bool FileSetWriter::fail(const QString &why) {
    m_error = why;
    removeTemporaries();
    return false;
}

void FileSetWriter::removeTemporaries() {
    const QDir dir(m_folder);
    for (const QString &name : m_names)
        QFile::remove(dir.filePath(temporaryName(name)));
}

bool FileSetWriter::commit() {
    const SignalHold hold;
    const QDir dir(m_folder);
    QString why;
    // An earlier run cut off here comes first, so its files cannot mix with these.
    if (!finishInterrupted(m_folder, &why))
        return fail(why);
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        // Only a file can be replaced in one step; finding out after the first one would be late.
        const QFileInfo target(dir.filePath(m_names[i]));
        if (target.exists() && !target.isFile())
            return fail(QStringLiteral("Cannot write %1: it is not a regular file")
                            .arg(QDir::toNativeSeparators(target.filePath())));
        if (!writeNamed(dir.filePath(temporaryName(m_names[i])), m_contents[i], &why))
            return fail(QStringLiteral("Cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(dir.filePath(m_names[i])), why));
    }
    // From here on the change is carried through, by this run or the next.
    const QString list = dir.filePath(kChangeList);
    if (!writeNamed(list + kNewSuffix, m_names.join(u'\n').toUtf8(), &why) ||
        !replaceName(list + kNewSuffix, list, &why) || !syncFolder(m_folder, &why)) {
        QFile::remove(list + kNewSuffix);
        return fail(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(list), why));
    }
    if (!finishInterrupted(m_folder, &why)) {
        m_error = why;
        return false;
    }
    return true;
}

bool FileSetWriter::finishInterrupted(const QString &folder, QString *error) {
    const QDir dir(folder);
    const QString list = dir.filePath(kChangeList);
    QFile listFile(list);
    QStringList names;
    if (listFile.open(QIODevice::ReadOnly)) {
        names = QString::fromUtf8(listFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
        listFile.close();
    }
    QStringList failures;
    // Carried through: every new file still waiting takes its place.
    for (const QString &name : names) {
        // A name is a bare file name; anything else is not ours to move.
        if (name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
            continue;
        const QString from = dir.filePath(temporaryName(name));
        QString why;
        if (QFileInfo::exists(from) && !replaceName(from, dir.filePath(name), &why))
            failures << QStringLiteral("Cannot put %1 in place: %2")
                            .arg(QDir::toNativeSeparators(dir.filePath(name)), why);
    }
    QString why;
    // The new names reach the disk before the list that would carry them through goes.
    if (failures.isEmpty() && !names.isEmpty() && !syncFolder(folder, &why))
        failures << QStringLiteral("Cannot sync %1: %2").arg(QDir::toNativeSeparators(folder), why);
    if (failures.isEmpty() && QFileInfo::exists(list) && !QFile::remove(list))
        failures << QStringLiteral("Cannot remove %1").arg(QDir::toNativeSeparators(list));
    // Undone: new files of a change that never reached its list.
    if (failures.isEmpty()) {
        const QStringList left =
            dir.entryList({QStringLiteral(".*") + kNewSuffix}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : left)
            if (!QFile::remove(dir.filePath(name)))
                failures << QStringLiteral("Cannot remove %1").arg(QDir::toNativeSeparators(dir.filePath(name)));
    }
    if (!failures.isEmpty() && error)
        *error = QStringLiteral("An unfinished change of %1 (%2) cannot be completed: %3")
                     .arg(QDir::toNativeSeparators(folder),
                          names.isEmpty() ? QStringLiteral("new files never put in place") : names.join(QStringLiteral(", ")),
                          failures.join(QStringLiteral("; ")));
    return failures.isEmpty();
}
