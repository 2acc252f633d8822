#pragma once

#include "core/app_state.h"
#include "common/testing/recording_message_service.h"
#include "look/testing/recording_url_opener.h"
#include "look/window_services.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPair>
#include <QTemporaryDir>
#include <QtTest>

// A configuration folder of its own, the built-in texts and recorders for messages and links.
struct EditorFixture {
    QTemporaryDir dir;
    AppState state;
    RecordingMessageService messages;
    RecordingUrlOpener links;

    EditorFixture() {
        state.Project_Dir = dir.path();
        state.File_ParGen = dir.filePath(QStringLiteral("ParGen.xml"));
        state.File_RPDO = dir.filePath(QStringLiteral("rpdodef.xml"));
        state.File_TPDO = dir.filePath(QStringLiteral("Transmit_Pdo.xml"));
        fillTexts(state);
    }

    // What the windows under test show messages and open links through.
    WindowServices services() { return {messages, links}; }

    static void fillTexts(AppState &s);

    static void write(const QString &path, const QByteArray &data) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    static QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The root's child elements of a written file as (name, text).
    static QList<QPair<QString, QString>> elements(const QString &path) {
        QList<QPair<QString, QString>> out;
        QDomDocument doc;
        if (!doc.setContent(read(path)))
            return out;
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            out << qMakePair(e.tagName(), e.text());
        return out;
    }
    // The rows of a written PDO file, each as its attribute values in the order of `names`.
    static QList<QStringList> rows(const QString &path, const QStringList &names) {
        QList<QStringList> out;
        QDomDocument doc;
        if (!doc.setContent(read(path)))
            return out;
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            QStringList row;
            for (const QString &n : names)
                row << e.attribute(n);
            out << row;
        }
        return out;
    }
};
