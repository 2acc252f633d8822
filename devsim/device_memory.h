#pragma once

#include <QByteArray>
#include <QString>

// The two memories of the simulated boot loader, erased (0xFF) at start.
class DeviceMemory {
public:
    static constexpr int programSize = 0x28000;  // up to the end of the configuration image
    static constexpr int externalSize = 0x20000; // PG and Var ranges

    DeviceMemory();

    // Null for an unknown area.
    QByteArray *area(quint8 area);
    const QByteArray *area(quint8 area) const;

    bool contains(quint8 area, quint32 address, int length) const;
    QByteArray read(quint8 area, quint32 address, int length) const;
    void write(quint8 area, quint32 address, QByteArrayView data);
    void eraseExternal();

    // A raw image from address 0; a file longer than the memory is refused.
    bool load(quint8 area, const QString &path, QString *error);
    // Bytes start..end (inclusive) into a file, written whole.
    bool dump(quint8 area, quint32 start, quint32 end, const QString &path, QString *error) const;

private:
    QByteArray m_program;
    QByteArray m_external;
};
