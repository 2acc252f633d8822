#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace ser48260::testing {

// Bytes that differ from those 128 or 256 places on, so a block stored at the wrong address
// never matches by chance.
inline QByteArray pattern(int n, int seed) {
    QByteArray b(n, 0);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 11 + seed + i / 256) & 0xFF);
    return b;
}

// Blocks that differ only in their last two bytes, the block's number: a reply cut from the tail
// of one block and the head of the next passes its checksum, so only the stored bytes show a
// reply taken from the middle of another.
inline QByteArray blocky(int blocks, int seed) {
    QByteArray b(blocks * 128, 0);
    for (int k = 0; k < blocks; ++k)
        for (int i = 0; i < 128; ++i)
            b[k * 128 + i] = char(i < 126 ? (i * 13 + seed) & 0xFF : i == 126 ? k >> 8 : k & 0xFF);
    return b;
}

// Fails the calling test through QVERIFY; the caller goes on, as with any helper.
inline void putFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), qint64(data.size()));
    QVERIFY(f.flush());
}

// The file's bytes, or none when it cannot be read.
inline QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace ser48260::testing
