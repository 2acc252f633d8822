/*
 * Tells regular files from other nodes and opens them without blocking. The path is looked at once
 * before the open, and the opened descriptor is checked again, because the name may point
 * elsewhere by then. Only after that second check is the file emptied and the descriptor handed to
 * the QFile.
 */
#include "updater/link/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ser48260 {

namespace {

bool refuse(QString *why, const QString &text) {
    if (why)
        *why = text;
    return false;
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool isRegularFile(const QString &path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool openRegularFile(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *why) {
    if (path.isEmpty())
        return refuse(why, QStringLiteral("no file name"));
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // A failed stat is no refusal: a missing file may still be created for writing, and for
    // reading the open below reports the error.
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return refuse(why, QStringLiteral("not a regular file"));

    const bool write = mode.testFlag(QIODevice::WriteOnly);
    // O_NONBLOCK: a FIFO swapped in after the look above must not hold the open.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (!write)
        flags |= O_RDONLY;
    else if (mode.testFlag(QIODevice::NewOnly))
        flags |= O_WRONLY | O_CREAT | O_EXCL;
    else
        flags |= O_WRONLY | O_CREAT;
    int fd;
    do {
        fd = ::open(native.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    // ENXIO is what a non-blocking, write-only open of a FIFO gives when nobody reads it.
    if (fd < 0)
        return refuse(why, errno == ENXIO ? QStringLiteral("not a regular file") : errorText(errno));

    // Each refusal from here on must go through this, or the descriptor leaks.
    auto fail = [fd, why](const QString &text) {
        ::close(fd);
        return refuse(why, text);
    };
    if (::fstat(fd, &st) != 0)
        return fail(errorText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("not a regular file"));
    // The flag was needed for the open alone; the QFile gets a descriptor in normal blocking mode.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
        return fail(errorText(errno));
    // Emptied only now that it is known to be a plain file.
    if (write && mode.testFlag(QIODevice::Truncate) && ::ftruncate(fd, 0) != 0)
        return fail(errorText(errno));

    file.setFileName(path);
    // Creating and truncating are already done on the descriptor, so only the direction is passed
    // on.
    const QIODevice::OpenMode plain = write ? QIODevice::WriteOnly : QIODevice::ReadOnly;
    if (!file.open(fd, plain, QFileDevice::AutoCloseHandle))
        return fail(file.errorString());
    return true;
}

} // namespace ser48260
