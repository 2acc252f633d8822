#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

// A small tmpfs of the test's own, so a write meets a real full filesystem and not a stand-in.
// Mounting needs root (as in CI); otherwise skipReason() says why there is no disk.
class FullDisk {
public:
    explicit FullDisk(const QByteArray &size = "64k") {
#ifdef Q_OS_WIN
        Q_UNUSED(size);
        m_skip = QStringLiteral("Windows has no small filesystem of a test's own to fill");
        return;
#else
        if (::geteuid() != 0) {
            m_skip = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        if (!m_dir.isValid()) {
            m_skip = QStringLiteral("no temporary folder for the mount point");
            return;
        }
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=") + QString::fromLatin1(size), QStringLiteral("tmpfs"),
                     m_dir.path()});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0) {
            m_skip = QStringLiteral("mount -t tmpfs failed: %1")
                         .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
            return;
        }
        m_mounted = true;
#endif
    }

    ~FullDisk() {
        if (m_mounted) {
            QProcess umount;
            umount.start(QStringLiteral("umount"), {m_dir.path()});
            umount.waitForFinished(10000);
        }
    }

    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &skipReason() const { return m_skip; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // Takes every free block but `leave` bytes (rounded to blocks by the filesystem).
    bool fill(qint64 leave = 0) {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
        // The last bytes of a page a short write may have left.
        while (filler.write(block.left(1)) == 1) {
        }
        filler.close();
        if (leave > 0)
            return filler.resize(qMax<qint64>(0, filler.size() - leave));
        return true;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skip;
};

#define FULL_DISK_OR_SKIP(disk)                                                                              \
    do {                                                                                                     \
        if (!(disk).mounted())                                                                               \
            QSKIP(qPrintable((disk).skipReason()));                                                          \
    } while (false)
