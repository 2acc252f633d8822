#include "update/device_check.h"

#include "update/pinger.h"

#include <QElapsedTimer>
#include <QThread>

DeviceCheckOutcome runDeviceCheck(Pinger &pinger, const QString &address,
                                  const DeviceCheckSettings &settings) {
    DeviceCheckOutcome out;
    QElapsedTimer total;
    total.start();
    Pinger::Reply latest = Pinger::Reply::Empty;
    int successes = 0;
    do {
        QElapsedTimer attempt;
        attempt.start();
        ++out.attempts;
        if (!pinger.echo(address, settings.attemptMs, latest, out.error)) {
            out.result = DeviceCheckOutcome::Result::Error;
            return out;
        }
        if (latest == Pinger::Reply::Data) {
            ++successes;
        } else {
            // An error reply can come back at once; the next attempt still waits its turn, so a
            // refused address is not flooded for ten seconds.
            const qint64 rest = settings.attemptMs - attempt.elapsed();
            if (rest > 0)
                QThread::msleep(quint64(rest));
        }
    } while (successes < settings.repliesNeeded && total.elapsed() <= settings.totalMs);
    out.result = latest == Pinger::Reply::Data ? DeviceCheckOutcome::Result::Found
                                               : DeviceCheckOutcome::Result::NotFound;
    return out;
}
