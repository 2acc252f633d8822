#pragma once

#include "core/app_state.h"
#include "core/base_folders.h"
#include "common/testing/recording_message_service.h"
#include "look/testing/recording_input_service.h"
#include "look/testing/recording_url_opener.h"
#include "look/window_services.h"
#include "shell/app_startup.h"
#include "shell/web_host.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// A host in the reserved example domain: the version check sends nothing and links open nothing.
inline const WebHost kPlaceholder(QStringLiteral("http://vexlor.example"));

// The text of a label or button found by name; a missing control reads as such, not as "".
inline QString textOf(QWidget *w, const char *name) {
    if (auto *l = w->findChild<QLabel *>(QString::fromLatin1(name)))
        return l->text();
    if (auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name)))
        return b->text();
    return QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

inline void click(QWidget *w, const char *name) {
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// A program folder of its own, started as the program starts it, with message boxes and web
// links recorded instead of shown.
struct ShellFixture {
    QTemporaryDir dir;
    AppState state;
    RecordingMessageService messages;
    RecordingUrlOpener urls;
    RecordingInputService inputs;

    // What the windows under test show messages and open links through.
    WindowServices services() { return {messages, urls, &inputs}; }

    QString path(const QString &relative) const { return QDir(dir.path()).filePath(relative); }

    void writeFile(const QString &relative, const QByteArray &bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    // Runs the start-up over the folder, as the program does beside itself.
    void start() {
        const BaseFolders folders = chooseBaseFolders(
            dir.path(), [](const QString &) { return true; }, QString(), QString());
        initAppState(state, folders);
    }

    QByteArray readFile(const QString &relative) const {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QByteArray settingsFile() const { return readFile(QStringLiteral("Fabrikor.xml")); }
};

// Waits for the next modal dialog, hands it to `inspect`, then closes it with `result` unless
// `inspect` already did. Returns at once; the dialog is handled from the event loop.
inline void handleNextModal(std::function<void(QDialog *)> inspect, int result = QDialog::Rejected) {
    auto *poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect, result] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (inspect)
            inspect(dialog);
        if (dialog->isVisible())
            dialog->done(result);
    });
    poll->start();
}
