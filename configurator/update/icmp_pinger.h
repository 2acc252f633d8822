#pragma once

#include "update/pinger.h"

// The system's ICMP echo. On Linux it tries, in this order, an ICMP datagram socket (allowed by
// net.ipv4.ping_group_range), a raw socket (root or CAP_NET_RAW), and the system's ping program.
class IcmpPinger : public Pinger {
public:
    enum class Method { Auto, Datagram, Raw, Program, None };

    // `method` forces one way of sending (tests); Auto picks the first the system allows.
    explicit IcmpPinger(Method method = Method::Auto) : m_method(method) {}

    bool echo(const QString &address, int timeoutMs, Reply &reply, QString &error) override;

    // Whether the system lets this process send echoes that way.
    static bool allowed(Method method);
    // The first allowed way, or None.
    static Method firstAllowed();

private:
    Method m_method;
};
