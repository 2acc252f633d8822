/*
 * Passes console control events to the StopSignals held in listener. Windows calls the handler on
 * a thread of its own, hence the queued call into the object's thread.
 */
#include "updater/fleet/stop_signals.h"

#include <QMetaObject>
#include <QPointer>

#include <windows.h>

namespace tcp48260 {

static QPointer<StopSignals> listener;

static BOOL WINAPI consoleBreak(DWORD) {
    if (StopSignals *s = listener.data())
        QMetaObject::invokeMethod(s, &StopSignals::stopRequested, Qt::QueuedConnection);
    // For Ctrl+C, TRUE keeps the default handler from ending the process.
    return TRUE;
}

void StopSignals::block() {}

StopSignals::StopSignals(QObject *parent) : QObject(parent) {
    listener = this;
    SetConsoleCtrlHandler(consoleBreak, TRUE);
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(consoleBreak, FALSE);
    listener = nullptr;
}

} // namespace tcp48260
