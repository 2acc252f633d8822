/*
 * Copies a file in blocks to the first free backup name beside it, and lets a save run only after
 * an unreadable file has been copied that way.
 */
#include "project/file_backup.h"

#include "common/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString keepCopyBeside(const QString &path, QString *error) {
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    QString target = path + QStringLiteral(".bak");
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too and that
    // name counts as taken. The names run from .bak to .bak.999.
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        if (n > 999)
            return fail(QStringLiteral("Too many backup copies of %1").arg(QDir::toNativeSeparators(path)));
        target = path + QStringLiteral(".bak.%1").arg(n);
    }
    const QString cannot =
        QStringLiteral("Could not keep a copy of %1: %2").arg(QDir::toNativeSeparators(path));
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return fail(cannot.arg(QStringLiteral("cannot read it: ") + source.errorString()));
    // Through the checked writer, so a full disk never leaves a short copy that looks whole.
    WholeFileWriter copy(target);
    if (!copy.open())
        return fail(cannot.arg(copy.error()));
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(block.data(), block.size());
        if (n < 0)
            return fail(cannot.arg(QStringLiteral("cannot read it: ") + source.errorString()));
        if (n == 0)
            break;
        if (!copy.write(QByteArrayView(block.constData(), n)))
            return fail(cannot.arg(copy.error()));
    }
    // The path is returned only after the commit succeeded, so a caller that gets one has a
    // complete copy.
    if (!copy.commit())
        return fail(cannot.arg(copy.error()));
    return target;
}

QString keepCopyThenSave(const QString &path, bool &unreadable, const std::function<QString()> &save) {
    // The flag is cleared only once the copy exists. A failed copy stops the save and is tried
    // again next time, while a save that fails later does not cause a second copy.
    if (unreadable && QFileInfo::exists(path)) {
        QString error;
        if (keepCopyBeside(path, &error).isEmpty())
            return error;
        unreadable = false;
    }
    return save();
}
