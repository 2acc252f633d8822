/*
 * Sends the echo through the Windows ICMP helper, which builds the packet, waits and matches the
 * reply in one blocking call. The chosen method plays no part in echo().
 */
#include "update/icmp_pinger.h"

#include "common/numeric_ipv4.h"

// Each of these needs the ones above it and does not include them itself.
#include <winsock2.h>

#include <windows.h>

#include <iphlpapi.h>

#include <icmpapi.h>

#include <vector>

// The Windows ICMP helper needs no privilege, so every method is the same one here.
bool IcmpPinger::allowed(Method method) {
    return method != Method::None;
}

IcmpPinger::Method IcmpPinger::firstAllowed() {
    // Any value but None would do, since allowed() accepts them all.
    return Method::Datagram;
}

bool IcmpPinger::echo(const QString &address, int timeoutMs, Reply &reply, QString &error) {
    reply = Reply::Empty;
    quint32 target = 0;
    if (!parseNumericIPv4(address, target)) {
        error = QStringLiteral("not a numeric IPv4 address: %1").arg(address);
        return false;
    }
    HANDLE h = IcmpCreateFile();
    if (h == INVALID_HANDLE_VALUE) {
        error = QStringLiteral("IcmpCreateFile failed (%1)").arg(GetLastError());
        return false;
    }
    QByteArray data = address.toLatin1();
    // The helper writes the reply structure and the echoed data into this one buffer, so its size
    // grows with the data.
    std::vector<char> answer(sizeof(ICMP_ECHO_REPLY) + size_t(data.size()) + 8 + 1024);
    const DWORD n = IcmpSendEcho(h, htonl(target), data.data(), WORD(data.size()), nullptr, answer.data(),
                                 DWORD(answer.size()), DWORD(timeoutMs));
    // Read before IcmpCloseHandle(), which could overwrite the code.
    const DWORD lastError = GetLastError();
    IcmpCloseHandle(h);
    // Zero replies because of a time-out is a normal Empty result; other codes are reported as
    // errors.
    if (n == 0) {
        if (lastError == IP_REQ_TIMED_OUT || lastError == ERROR_TIMEOUT)
            return true;
        error = QStringLiteral("IcmpSendEcho failed (%1)").arg(lastError);
        return false;
    }
    const auto *r = reinterpret_cast<const ICMP_ECHO_REPLY *>(answer.data());
    reply = r->Status == IP_SUCCESS && r->DataSize > 0 ? Reply::Data : Reply::Empty;
    return true;
}
