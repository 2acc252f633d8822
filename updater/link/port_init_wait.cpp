/*
 * Delays the first look at a port with a one-shot timer, then reports whether it opened.
 */
#include "updater/link/port_init_wait.h"

#include <QTimer>
#include <utility>

namespace ser48260 {

void waitForPortInit(QObject *context, int initWaitMs, int openWaitMs,
                     std::function<Tarm_SER *()> currentLink, std::function<void(bool opened)> done) {
    // The callbacks are moved into the lambda because the timer fires only after this function has
    // returned.
    QTimer::singleShot(initWaitMs, context,
                       [openWaitMs, currentLink = std::move(currentLink), done = std::move(done)] {
                           Tarm_SER *link = currentLink();
                           if (!link)
                               return;
                           link->waitOpened(openWaitMs);
                           done(link->Port_Open == 1);
                       });
}

} // namespace ser48260
