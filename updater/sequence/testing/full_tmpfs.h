/*
 * Gives a test a full file system of 64 KiB, so that writes fail for lack of space. The
 * constructor mounts it; when that fails, mounted stays false and why holds the reason, so look at
 * mounted before calling fill().
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

// A small tmpfs mounted for the test and filled to the last byte; unmounted at the end.
struct FullTmpfs {
    QTemporaryDir mountPoint;
    bool mounted = false;
    QString why;
    FullTmpfs() {
        if (::geteuid() != 0) {
            why = "needs root to mount a small tmpfs";
            return;
        }
        QProcess p;
        p.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint.path()});
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            why = "mount -t tmpfs failed: " + QString::fromLocal8Bit(p.readAllStandardError());
            return;
        }
        mounted = true;
    }
    // Runs before mountPoint is destroyed, so the folder is unmounted by the time QTemporaryDir
    // removes it.
    ~FullTmpfs() {
        if (mounted)
            QProcess::execute("umount", {mountPoint.path()});
    }
    QString path(const QString &name) const { return mountPoint.filePath(name); }
    // Takes every byte left.
    bool fill() {
        // Unbuffered, so a write that finds no space fails here at once.
        QFile f(path("filler"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray chunk(1024, 'x');
        while (f.write(chunk) == chunk.size()) {
        }
        // The last kilobyte may fit only in part; single bytes take what remains.
        while (f.write(chunk.left(1)) == 1) {
        }
        return true;
    }
};
