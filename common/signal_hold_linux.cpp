/*
 * Blocks the three stop signals in the calling thread and puts that thread's earlier mask back on
 * destruction, so nested holds must end in reverse order and on the same thread.
 */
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

SignalHold::~SignalHold() {
    sigset_t saved;
    std::memcpy(&saved, m_saved, sizeof saved);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}
