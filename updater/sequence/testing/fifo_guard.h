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
class Fifo_Guard {
public:
    explicit Fifo_Guard(const QString &path, int limitMs = 10000) : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        watch_ = std::thread([this, limitMs] {
            std::unique_lock lock(m_);
            if (cv_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return done_; }))
                return;
            fired_ = true;
            const int fd = ::open(path_.constData(), O_RDWR | O_NONBLOCK);
            cv_.wait_for(lock, std::chrono::milliseconds(200), [this] { return done_; });
            if (fd >= 0)
                ::close(fd); // a reader that got in now sees the end of the data
        });
    }
    ~Fifo_Guard() {
        {
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        watch_.join();
    }
    Fifo_Guard(const Fifo_Guard &) = delete;
    Fifo_Guard &operator=(const Fifo_Guard &) = delete;

    bool made() const { return made_; }
    bool fired() const {
        std::lock_guard lock(m_);
        return fired_;
    }

private:
    const QByteArray path_;
    bool made_ = false;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    bool fired_ = false;
    std::thread watch_;
};
