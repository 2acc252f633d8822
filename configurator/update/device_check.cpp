#include "update/device_check.h"

#include "update/pinger.h"

#include "common/numeric_ipv4.h"

#include <QElapsedTimer>
#include <QThread>

DeviceCheckOutcome runDeviceCheck(Pinger &pinger, const QString &address,
                                  const DeviceCheckSettings &settings) {
    DeviceCheckOutcome out;
    // The updater takes the same spelling only; what it would refuse is never pinged.
    quint32 numeric = 0;
    if (!parseNumericIPv4(address, numeric)) {
        out.result = DeviceCheckOutcome::Result::Error;
        out.error = QStringLiteral("not a numeric IPv4 address: %1").arg(address);
        return out;
    }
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
