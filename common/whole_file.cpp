#include "common/whole_file.h"

#include <QDir>

WholeFileWriter::WholeFileWriter(const QString &path) : m_path(path), m_file(path) {}

WholeFileWriter::~WholeFileWriter() {
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool WholeFileWriter::fail(const QString &why) {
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
    // Unbuffered, each write goes to the system at once; a short count is the disk's answer.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = m_file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return fail(m_file.error() != QFileDevice::NoError
                            ? m_file.errorString()
                            : QStringLiteral("the disk took no more bytes"));
        done += n;
    }
    m_written += done;
    return true;
}

bool WholeFileWriter::commit() {
    if (!m_file.isOpen())
        return fail(QStringLiteral("the file is not open"));
    if (!m_file.flush())
        return fail(m_file.errorString());
    if (m_file.error() != QFileDevice::NoError)
        return fail(m_file.errorString());
    // The size the system reports for the temporary file, not our own count.
    const qint64 size = m_file.size();
    if (size != m_written)
        return fail(QStringLiteral("only %1 of %2 bytes reached the disk").arg(size).arg(m_written));
    if (!m_file.commit())
        return fail(m_file.errorString());
    return true;
}

void WholeFileWriter::cancel() {
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error) {
    WholeFileWriter file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.error();
    return false;
}
