#pragma once

#include "updater/link/testing/image_files.h"
#include "updater/sequence/testing/fifo_guard.h"

#include <QDir>
#include <QFile>
#include <memory>

// What stands where an image file is expected, for the tables of refused images: a file of a
// given size (sparse past 300 bytes, so no real gigabytes), or one of the faults below.
namespace image_fault {
constexpr qint64 None = -1, Folder = -2, Fifo = -3, Device = -4;
}

class ImageFault {
public:
    // Puts the fault at path; path() is what the command line should name (a device stands
    // elsewhere). made() tells whether it could be put there.
    ImageFault(const QString &path, qint64 kind) : m_path(path) {
        using namespace image_fault;
        if (kind == None) {
            m_made = !QFile::exists(path);
        } else if (kind == Folder) {
            m_made = QDir().mkpath(path);
        } else if (kind == Fifo) {
            m_fifo = std::make_unique<FifoGuard>(path);
            m_made = m_fifo->made();
        } else if (kind == Device) {
            m_path = QStringLiteral("/dev/null");
            m_made = QFile::exists(m_path);
        } else {
            QFile f(path);
            const QByteArray bytes = ser48260::testing::pattern(int(qMin<qint64>(kind, 300)), 1);
            m_made = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.resize(kind) &&
                     f.flush();
        }
    }

    QString path() const { return m_path; }
    bool made() const { return m_made; }
    // A FIFO that someone tried to open.
    bool opened() const { return m_fifo && m_fifo->fired(); }

private:
    QString m_path;
    bool m_made = false;
    std::unique_ptr<FifoGuard> m_fifo;
};
