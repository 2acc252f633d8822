#pragma once

#include <QString>

// One ICMP echo to a device. Implementations may be called from a worker thread.
class Pinger {
public:
    enum class Reply {
        Data, // a reply that carried data
        Empty // no reply within the time-out, or an error reply
    };

    virtual ~Pinger() = default;

    // Sends one echo request to `address` (numeric IPv4, never a host name) whose data is that
    // same text, and waits at most `timeoutMs` for the reply. Returns false, with `error` set,
    // when the echo cannot be sent at all (bad address, sending not permitted).
    virtual bool echo(const QString &address, int timeoutMs, Reply &reply, QString &error) = 0;
};
