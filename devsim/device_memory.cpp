/*
 * Keeps the two memory areas as byte arrays and moves bytes between them, callers and image files.
 * read, write and dump rely on contains() to find the area and check the range, while load
 * compares the image size itself. Every replacement puts in as many bytes as it takes out, so the
 * arrays keep their size.
 */
#include "devsim/device_memory.h"

#include "boot_protocol/boot_protocol.h"
#include "common/whole_file.h"

#include <QFile>
#include <QFileInfo>

DeviceMemory::DeviceMemory() : m_program(programSize, char(0xFF)), m_external(externalSize, char(0xFF)) {}

// Without as_const the call would pick this overload again and recurse for ever.
QByteArray *DeviceMemory::area(quint8 area) {
    return const_cast<QByteArray *>(std::as_const(*this).area(area));
}

const QByteArray *DeviceMemory::area(quint8 area) const {
    if (area == boot::AreaProgram)
        return &m_program;
    if (area == boot::AreaExternal)
        return &m_external;
    return nullptr;
}

bool DeviceMemory::contains(quint8 a, quint32 address, int length) const {
    const QByteArray *mem = area(a);
    // The sum is made in 64 bits so that it cannot wrap: address 0xFFFFFFFF with length 2 gives
    // 0x100000001 and is refused, where 32 bits would give 1.
    return mem && length >= 0 && quint64(address) + quint64(length) <= quint64(mem->size());
}

QByteArray DeviceMemory::read(quint8 a, quint32 address, int length) const {
    if (!contains(a, address, length))
        return {};
    return area(a)->mid(address, length);
}

// A range outside the area changes nothing and is not reported, so a caller that must answer for
// the write asks contains() first.
void DeviceMemory::write(quint8 a, quint32 address, QByteArrayView data) {
    if (contains(a, address, int(data.size())))
        area(a)->replace(address, data.size(), data);
}

void DeviceMemory::eraseExternal() {
    m_external.fill(char(0xFF));
}

bool DeviceMemory::load(quint8 a, const QString &path, QString *error) {
    // A path that does not exist passes this test and fails in open(), which supplies the system's
    // message.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
        *error = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray image = f.readAll();
    QByteArray *mem = area(a);
    if (!mem || image.size() > mem->size()) {
        *error =
            QStringLiteral("%1 is larger than the memory (%2 bytes)").arg(path).arg(mem ? mem->size() : 0);
        return false;
    }
    // Behind a shorter image the memory keeps what it held before.
    mem->replace(0, image.size(), image);
    return true;
}

bool DeviceMemory::dump(quint8 a, quint32 start, quint32 end, const QString &path, QString *error) const {
    if (end < start || !contains(a, start, int(end - start + 1))) {
        *error = QStringLiteral("range %1..%2 is outside the memory").arg(start, 0, 16).arg(end, 0, 16);
        return false;
    }
    // The dump would replace a FIFO or a device node with a regular file.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
        *error = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    return writeWholeFile(path, read(a, start, int(end - start + 1)), error);
}
