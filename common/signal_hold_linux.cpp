#include "common/signal_hold.h"

#include <csignal>
#include <cstring>
#include <pthread.h>

SignalHold::SignalHold() {
    static_assert(sizeof(sigset_t) <= sizeof m_saved, "the saved mask must fit");
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    sigset_t saved;
    pthread_sigmask(SIG_BLOCK, &stop, &saved);
    std::memcpy(m_saved, &saved, sizeof saved);
}

int SignalHold::takePending() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    // All of them, so that none ends the run behind the holder's back.
    const timespec now{0, 0};
    int first = 0;
    for (int taken; (taken = sigtimedwait(&stop, nullptr, &now)) > 0;)
        if (first == 0)
            first = taken;
    return first;
}

SignalHold::~SignalHold() {
    sigset_t saved;
    std::memcpy(&saved, m_saved, sizeof saved);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}
