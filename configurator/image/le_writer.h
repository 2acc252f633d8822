#pragma once

#include <QByteArray>
#include <QtGlobal>

// Appends unsigned little-endian fields to an image and keeps the byte sum of what it wrote.
class LeWriter {
public:
    explicit LeWriter(QByteArray *buffer) : m_buf(buffer) {}

    void u8(quint32 v) { put(v, 1); }
    void u16(quint32 v) { put(v, 2); }
    void u32(quint32 v) { put(v, 4); }
    void zeros(int count) { m_buf->append(count, '\0'); }

    quint32 sum() const { return m_sum; }
    qsizetype pos() const { return m_buf->size(); }

    static void putU32At(QByteArray *buffer, qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            (*buffer)[at + i] = char((v >> (8 * i)) & 0xFF);
    }

private:
    // Fields keep the low-order bytes of a wider value.
    void put(quint32 v, int width) {
        for (int i = 0; i < width; ++i) {
            const quint8 b = quint8(v >> (8 * i));
            m_buf->append(char(b));
            m_sum += b;
        }
    }

    QByteArray *m_buf;
    quint32 m_sum = 0;
};
