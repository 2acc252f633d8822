/*
 * Spreads the simulated devices over event loops and brings each call on a server to the thread it
 * lives in. start() makes the threads and contexts first, then creates the servers one after
 * another through inLoopOf(), which waits for each; dumpAll() and the destructor take the same
 * way.
 */
#include "devsim/sim_fleet.h"

#include "devsim/sim_server.h"

#include <QMetaObject>
#include <QThread>

SimFleet::SimFleet(const SimOptions &options) : m_options(options) {}

SimFleet::~SimFleet() {
    // Each device goes in its own thread: its sockets and timers cannot be ended from another.
    for (int i = int(m_servers.size()) - 1; i >= 0; --i)
        inLoopOf(i, [this, i] { m_servers[size_t(i)].reset(); });
    // Stopped only now, since the resets above need running loops.
    for (size_t g = 0; g < m_threads.size(); ++g) {
        m_threads[g]->quit();
        m_threads[g]->wait();
        delete m_contexts[g];
        delete m_threads[g];
    }
}

template <typename Work>
void SimFleet::inLoopOf(int index, Work work) const {
    // Device 130 is in group 2, whose context is m_contexts[1]; the first group has none and runs
    // work directly.
    const int group = index / devicesPerLoop;
    if (group == 0)
        work();
    else
        QMetaObject::invokeMethod(m_contexts[size_t(group - 1)], work, Qt::BlockingQueuedConnection);
}

bool SimFleet::start(QString *error) {
    // Rounded up: 130 devices need 3 groups, so 2 threads.
    const int groups = (m_options.devices + devicesPerLoop - 1) / devicesPerLoop;
    for (int g = 1; g < groups; ++g) {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("devices %1").arg(g * devicesPerLoop + 1));
        auto *context = new QObject;
        context->moveToThread(thread);
        m_threads.push_back(thread);
        m_contexts.push_back(context);
        thread->start();
    }
    m_servers.resize(size_t(m_options.devices));
    for (int i = 0; i < m_options.devices; ++i) {
        bool started = false;
        quint16 port = 0;
        inLoopOf(i, [&, i] {
            auto &server = m_servers[size_t(i)];
            server = std::make_unique<SimServer>(m_options.forDevice(i));
            started = server->start(error);
            port = server->tcpPort();
        });
        // Serving some of the devices asked for would pass for serving them all.
        if (!started)
            return false;
        m_ports.append(port);
    }
    return true;
}

bool SimFleet::dumpAll(QString *error) const {
    bool ok = true;
    // Each call is waited for, so ok and error are touched by one thread at a time, and a failure
    // does not stop the rest.
    for (int i = 0; i < int(m_servers.size()); ++i)
        inLoopOf(i, [&, i] { ok &= m_servers[size_t(i)]->dumpConfigured(error); });
    return ok;
}
