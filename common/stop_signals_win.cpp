/*
 * Hears console events on the thread Windows calls the handler in and passes them to the
 * registered listener as a queued stopRequested. Once an exit code of zero or more is set, the
 * next event ends the process right there instead.
 */
#include "common/stop_signals.h"

#include <QMetaObject>
#include <QPointer>

#include <csignal>
#include <windows.h>

static QPointer<StopSignals> listener;

static int hardStopCode = -1;
static QByteArray hardStopFile;

static BOOL WINAPI consoleBreak(DWORD) {
    if (hardStopCode >= 0) {
        if (!hardStopFile.isEmpty())
            DeleteFileA(hardStopFile.constData());
        ExitProcess(UINT(hardStopCode));
    }
    if (StopSignals *s = listener.data())
        QMetaObject::invokeMethod(s, &StopSignals::stopRequested, Qt::QueuedConnection);
    // Reports the event as handled, so the default handler does not end the program on Ctrl+C.
    return TRUE;
}

// The console's break events need no blocking, and Windows has no dump signal.
void StopSignals::block(Set) {}

StopSignals::StopSignals(Set, QObject *parent) : QObject(parent) {
    listener = this;
    m_lastSignal = SIGINT; // every console break reads as Ctrl+C
    m_listening = SetConsoleCtrlHandler(consoleBreak, TRUE);
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(consoleBreak, FALSE);
    listener = nullptr;
}

QString StopSignals::signalName(int signal) {
    return signal == SIGINT ? QStringLiteral("SIGINT") : QString::number(signal);
}

void StopSignals::endAtOnceOnNext(int exitCode, const QByteArray &, const QByteArray &removeFile) {
    // The code is what arms the handler, so the file name is set before it.
    hardStopFile = removeFile;
    hardStopCode = exitCode;
}
