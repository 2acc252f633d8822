/*
 * Gives the image tests a throwaway configuration folder and helpers to fill it and compare
 * results. A test constructs the fixture, writes the project files it wants and passes the state
 * or its folder to the code under test. A file that is not written stays absent, which is itself a
 * tested case.
 */
#pragma once

#include "core/app_state.h"
#include "core/project_selection.h"
#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>
#include <utility>

// A configuration folder with its bin folder in a temporary directory.
struct ProjectFixture {
    // The folder is deleted with the fixture, so paths taken from state are usable only while it
    // lives.
    QTemporaryDir tmp;
    AppState state;

    ProjectFixture() {
        QDir(tmp.path()).mkdir(QStringLiteral("bin"));
        state.Project_Dir = tmp.path();
        Set_Files(state);
    }

    static void writeRaw(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    static QByteArray readAll(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The editor's defaults with some elements changed; a null text leaves the element out.
    void parGen(const QList<std::pair<ParGen::Index, QString>> &changes = {}) {
        // Dropped elements are cut from the composed text: for CAN_ID the cut ends 6 + 3
        // characters after the start of its closing tag.
        ParGenValues v = ParGenValues::defaults();
        QList<ParGen::Index> dropped;
        for (const auto &[i, text] : changes) {
            if (text.isNull())
                dropped << i;
            else
                v.set(i, text);
        }
        QByteArray bytes = composeParGen(v);
        for (ParGen::Index i : dropped) {
            const QByteArray name = ParGen::names()[i].toLatin1();
            const qsizetype from = bytes.indexOf("<" + name + ">");
            const qsizetype to = bytes.indexOf("</" + name + ">") + name.size() + 3;
            bytes.remove(from, to - from);
        }
        writeRaw(state.File_ParGen, bytes);
    }

    void rpdo(const QList<RpdoRow> &rows) { QVERIFY(writeRpdoFile(state.File_RPDO, rows)); }
    void tpdo(const QList<TpdoRow> &rows) { QVERIFY(writeTpdoFile(state.File_TPDO, rows)); }

    static QString golden(const char *name) { return QStringLiteral(SW_TEST_DATA "/") + QLatin1String(name); }

    // Byte-for-byte against a file under tests/data; SW_UPDATE_GOLDEN=1 rewrites it (review the diff).
    static void compareGolden(const QByteArray &actual, const char *name) {
        if (qEnvironmentVariableIsSet("SW_UPDATE_GOLDEN"))
            writeRaw(golden(name), actual);
        // A missing file reads as empty, so it fails by name before the bytes are compared.
        const QByteArray expected = readAll(golden(name));
        QVERIFY2(!expected.isEmpty(), name);
        QCOMPARE(actual.toHex(' '), expected.toHex(' '));
    }
};

// Each byte goes through quint8 first, since a signed char of 0x81 would spread ones over the
// higher bits. The caller must make sure that four bytes exist from at onwards.
inline quint32 u32At(const QByteArray &b, qsizetype at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

inline quint32 u16At(const QByteArray &b, qsizetype at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}
