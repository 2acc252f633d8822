#include "common/stop_signals.h"

#include <QMetaObject>
#include <QPointer>

#include <windows.h>

static QPointer<StopSignals> listener;

static BOOL WINAPI consoleBreak(DWORD) {
    if (StopSignals *s = listener.data())
        QMetaObject::invokeMethod(s, &StopSignals::stopRequested, Qt::QueuedConnection);
    return TRUE;
}

// The console's break events need no blocking, and Windows has no dump signal.
void StopSignals::block(Set) {}

StopSignals::StopSignals(Set, QObject *parent) : QObject(parent) {
    listener = this;
    m_listening = SetConsoleCtrlHandler(consoleBreak, TRUE);
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(consoleBreak, FALSE);
    listener = nullptr;
}
