/*
 * Replaces a file through a temporary one and keeps the reason when a step fails. The calls go
 * open(), write() as often as needed, then commit(), which compares the bytes counted by write()
 * with the size the system reports, syncs, renames and last syncs the folder. A failing step ends
 * in fail(), which cancels the temporary file, so a later commit() cannot put it in place.
 */
#include "common/whole_file.h"

#include "common/file_sync.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

WholeFileWriter::WholeFileWriter(const QString &path) : m_path(path), m_file(path) {}

WholeFileWriter::~WholeFileWriter() {
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool WholeFileWriter::fail(const QString &why) {
    // Both values go in with one arg() call, so a path that holds "%2" is not filled in a second
    // time.
    m_error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(m_path), why);
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

bool WholeFileWriter::open() {
    m_written = 0;
    m_error.clear();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_file.errorString());
    return true;
}

bool WholeFileWriter::write(QByteArrayView bytes) {
    if (!m_file.isOpen())
        return fail(QStringLiteral("the file is not open"));
    QString why;
    if (!writeEvery(m_file, bytes, &why))
        return fail(why);
    m_written += bytes.size();
    return true;
}

bool WholeFileWriter::commit() {
    if (!m_file.isOpen())
        return fail(QStringLiteral("the file is not open"));
    QString why;
    // Size first, then sync, both before the rename: the target's name must not move to bytes that
    // may still be missing from the disk.
    if (!flushedWhole(m_file, m_written, &why) || !syncFile(m_file, &why))
        return fail(why);
    if (!m_file.commit())
        return fail(m_file.errorString());
    // The new name too, or a power cut may bring the old file back after OK was shown.
    if (!syncFolder(QFileInfo(m_path).absolutePath(), &why))
        return fail(why);
    return true;
}

void WholeFileWriter::cancel() {
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool writeEvery(QFileDevice &file, QByteArrayView bytes, QString *why) {
    // Unbuffered, each write goes to the system at once; a short count is the disk's answer.
    qint64 done = 0;
    // Empty bytes succeed without a write. Given 10 bytes of which the first write takes 4, the
    // next offers the last 6. A write that takes nothing must end the loop, or it would repeat for
    // ever.
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            *why = file.error() != QFileDevice::NoError ? file.errorString()
                                                        : QStringLiteral("the disk took no more bytes");
            return false;
        }
        done += n;
    }
    return true;
}

bool flushedWhole(QFileDevice &file, qint64 expected, QString *why) {
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        *why = file.errorString();
        return false;
    }
    // The size the system reports for the file, not our own count.
    const qint64 size = file.size();
    // Any difference fails, so `expected` must count the file from its first byte, not just the
    // last write.
    if (size != expected) {
        *why = QStringLiteral("only %1 of %2 bytes reached the disk").arg(size).arg(expected);
        return false;
    }
    return true;
}

bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error) {
    WholeFileWriter file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.error();
    return false;
}

bool replaceName(const QString &from, const QString &to, QString *why) {
    const auto path = [](const QString &p) {
        return std::filesystem::path(QDir::toNativeSeparators(p).toStdU16String());
    };
    // QFile::rename would refuse to replace.
    std::error_code ec;
    // The error_code overload reports instead of throwing. A rename copies no data, so both names
    // must lie on one file system.
    std::filesystem::rename(path(from), path(to), ec);
    if (ec && why)
        *why = QString::fromStdString(ec.message());
    return !ec;
}
