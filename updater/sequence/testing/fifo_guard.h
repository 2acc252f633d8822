#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO where a file should be, with a watchdog: should anything still wait on opening it after
// the limit, the watchdog opens the other end so the test goes on, and fired() tells the test
// to fail.
class FifoGuard {
public:
    explicit FifoGuard(const QString &path, int limitMs = 10000) : m_path(QFile::encodeName(path)) {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_watch = std::thread([this, limitMs] {
            std::unique_lock lock(m_);
            if (m_cv.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return m_done; }))
                return;
            m_fired = true;
            const int fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK);
            m_cv.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_done; });
            if (fd >= 0)
                ::close(fd); // a reader that got in now sees the end of the data
        });
    }
    ~FifoGuard() {
        {
            std::lock_guard lock(m_);
            m_done = true;
        }
        m_cv.notify_all();
        m_watch.join();
    }
    FifoGuard(const FifoGuard &) = delete;
    FifoGuard &operator=(const FifoGuard &) = delete;

    bool made() const { return m_made; }
    bool fired() const {
        std::lock_guard lock(m_);
        return m_fired;
    }

private:
    const QByteArray m_path;
    bool m_made = false;
    mutable std::mutex m_;
    std::condition_variable m_cv;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_watch;
};
