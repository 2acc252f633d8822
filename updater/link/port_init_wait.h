#pragma once

#include "updater/link/tarm_ser.h"

#include <QObject>
#include <functional>

namespace ser48260 {

// The wait after a new link is made, before anything is asked of its port: a pause on the caller's
// event loop, so the port and the device can come up, then at most openWaitMs more for a port that
// is still opening. done(opened) follows on context's thread. currentLink gives the link to look at
// when the pause ends; nullptr means it was dropped meanwhile, and done is not called. Nothing is
// called once context is gone.
void waitForPortInit(QObject *context, int initWaitMs, int openWaitMs,
                     std::function<Tarm_SER *()> currentLink, std::function<void(bool opened)> done);

} // namespace ser48260
