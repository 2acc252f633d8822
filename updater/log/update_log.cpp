#include "updater/log/update_log.h"

#include "common/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextStream>

namespace ser48260 {

QString logTimeStamp(const QDateTime &t) {
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

UpdateLog::UpdateLog(Clock clock, Warn warn) : m_clock(std::move(clock)), m_warn(std::move(warn)) {
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
    if (!m_warn)
        m_warn = [](const QString &text) {
            QTextStream err(stderr);
            err << text << '\n';
            err.flush();
        };
}

UpdateLog::~UpdateLog() {
    flush();
}

bool UpdateLog::open(const QString &path) {
    QMutexLocker lock(&m_mutex);
    m_path = path;
    // A FIFO would hold the update until someone read it, a folder cannot take lines.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        failLocked(QStringLiteral("not a regular file"));
        return false;
    }
    m_file.setFileName(path);
    // Unbuffered: a buffer flushed by Qt loses the system's reason when the disk fills mid-line.
    // Not Text: the log's lines end in "\n" on every system, as every other file we write.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        failLocked(m_file.errorString());
        return false;
    }
    return true;
}

bool UpdateLog::isOpen() const {
    QMutexLocker lock(&m_mutex);
    return m_file.isOpen() && !m_failed;
}

void UpdateLog::write(const QString &text) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1String(" | "));
    line.remove(QLatin1Char('\r'));
    // The clock and the conversion run before the lock, so the lock covers just the file work. Two
    // threads may therefore land in the other order than their stamps, and the clock must bear
    // calls from several threads.
    const QByteArray bytes = (logTimeStamp(m_clock()) + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8();
    QMutexLocker lock(&m_mutex);
    if (m_failed || !m_file.isOpen())
        return;
    QString why;
    if (!writeEvery(m_file, bytes, &why))
        failLocked(why);
}

void UpdateLog::flush() {
    QMutexLocker lock(&m_mutex);
    if (m_failed || !m_file.isOpen())
        return;
    if (!m_file.flush())
        failLocked(m_file.errorString());
}

// The caller holds m_mutex, also while m_warn runs: a callback that called write or isOpen on this
// log would deadlock, as QMutex is not recursive.
void UpdateLog::failLocked(const QString &why) {
    if (m_failed)
        return;
    m_failed = true;
    if (m_file.isOpen())
        m_file.close();
    m_warn(QStringLiteral("Warning: the log %1 cannot be written (%2); the update goes on without it")
               .arg(QDir::toNativeSeparators(m_path), why));
}

} // namespace ser48260
