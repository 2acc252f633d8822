/*
 * Runs mount twice, first binding the folder onto itself and then remounting that bind read-only,
 * and runs umount on destruction. The two steps are tracked apart, so a bind whose remount failed
 * is still undone although the folder does not count as read-only.
 */
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Makes a folder read-only for everyone, root included, by binding it read-only over itself;
// undone when destroyed. Mounting needs root (as in CI); otherwise skipReason() says why.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const QString &folder) : m_folder(folder) {
        if (!run({QStringLiteral("--bind"), m_folder, m_folder}))
            return;
        m_mounted = true;
        // The bind starts with the flags of the filesystem below it, so read-only takes a step of
        // its own.
        if (!run({QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), m_folder}))
            return;
        m_readOnly = true;
    }
    ~ReadOnlyMount() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    ReadOnlyMount(const ReadOnlyMount &) = delete;
    ReadOnlyMount &operator=(const ReadOnlyMount &) = delete;

    bool readOnly() const { return m_readOnly; }
    const QString &skipReason() const { return m_skip; }

private:
    bool run(const QStringList &arguments) {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        // A program that cannot start or needs over ten seconds counts as failed too.
        if (mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0)
            return true;
        m_skip = QStringLiteral("mount %1 failed (needs root): %2")
                     .arg(arguments.join(QLatin1Char(' ')),
                          QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
        return false;
    }

    const QString m_folder;
    bool m_mounted = false;
    bool m_readOnly = false;
    QString m_skip;
};
