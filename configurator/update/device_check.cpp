#include "update/device_check.h"

#include "update/pinger.h"

#include <QElapsedTimer>
#include <QThread>

Device_Check_Outcome Run_Device_Check(Pinger &pinger, const QString &address,
                                      const Device_Check_Settings &settings) {
    Device_Check_Outcome out;
    QElapsedTimer total;
    total.start();
    Pinger::Reply latest = Pinger::Reply::Empty;
    int successes = 0;
    do {
        QElapsedTimer attempt;
        attempt.start();
        ++out.attempts;
        if (!pinger.echo(address, settings.Attempt_Ms, latest, out.error)) {
            out.result = Device_Check_Outcome::Result::Error;
            return out;
        }
        if (latest == Pinger::Reply::Data) {
            ++successes;
        } else {
            // An error reply can come back at once; the next attempt still waits its turn, so a
            // refused address is not flooded for ten seconds.
            const qint64 rest = settings.Attempt_Ms - attempt.elapsed();
            if (rest > 0)
                QThread::msleep(quint64(rest));
        }
    } while (successes < settings.Replies_Needed && total.elapsed() <= settings.Total_Ms);
    out.result = latest == Pinger::Reply::Data ? Device_Check_Outcome::Result::Found
                                               : Device_Check_Outcome::Result::Not_Found;
    return out;
}
