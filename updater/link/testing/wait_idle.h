#pragma once

#include "updater/link/tarm_ser.h"

#include <QElapsedTimer>
#include <QThread>

namespace ser48260::testing {

// Waits for the link to drop back to idle with its outcome set; false when it did not within ms.
inline bool waitIdle(const Tarm_SER &link, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (link.State != 0 || link.lastResult == Tarm_SER::Running) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(2);
    }
    return true;
}

} // namespace ser48260::testing
