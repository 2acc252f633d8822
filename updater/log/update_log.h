#pragma once

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QString>
#include <functional>

namespace ser48260 {

// Local time, ISO 8601 with milliseconds: "2026-12-14T18:31:37.018".
QString logTimeStamp(const QDateTime &t);

// The account of one update: one line per event, each starting with its time stamp, written as
// it happens. Any thread may add lines (the link reports from its own); each line is handed to
// the file under a lock and never waits for the disk beyond that. The log is appended to, so the
// runs of a support case stay together. A log that cannot be written warns once and falls
// silent: it never stops an update.
class UpdateLog {
public:
    using Clock = std::function<QDateTime()>;
    using Warn = std::function<void(const QString &)>;

    // warn gets the one warning; empty: standard error.
    explicit UpdateLog(Clock clock = {}, Warn warn = {});
    ~UpdateLog();
    UpdateLog(const UpdateLog &) = delete;
    UpdateLog &operator=(const UpdateLog &) = delete;

    // Opens path for appending; false after a warning when it cannot be.
    bool open(const QString &path);
    bool isOpen() const;
    QString path() const { return m_path; }

    // Whether every frame and reply is wanted, too.
    bool framesWanted() const { return m_frames; }
    void setFramesWanted(bool on) { m_frames = on; }

    // One event; text is one line (line breaks in it are shown as " | ").
    void write(const QString &text);
    // Hands what was written to the system; at each phase's end, so a killed run keeps its account.
    void flush();

private:
    Clock m_clock;
    Warn m_warn;
    bool m_frames = false;
    QString m_path;
    mutable QMutex m_mutex;
    QFile m_file;          // under m_mutex
    bool m_failed = false; // under m_mutex: warned once, nothing more is written

    void failLocked(const QString &why);
};

} // namespace ser48260
