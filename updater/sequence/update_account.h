#pragma once

#include "updater/link/link_observer.h"
#include "updater/log/update_log.h"

#include <QElapsedTimer>
#include <atomic>

namespace ser48260 {

// A block address as the log shows it: "0x04100".
QString hexAddress(quint32 address);

// The account of one run in its log: what the sequence or the window says, and what the link
// reports from its own thread. Good blocks are counted, not listed.
class UpdateAccount : public LinkObserver {
public:
    explicit UpdateAccount(UpdateLog &log);

    void write(const QString &text) { m_log.write(text); }
    void flush() { m_log.flush(); }
    // Blocks, retries, bytes, seconds since the account began and bytes per second on the wire.
    void writeSummary();

    qint64 blocks() const { return m_blocks; }
    qint64 retries() const { return m_retries; }

    void operationStarted(const Operation &operation) override;
    void exchangeFailed(const FailedExchange &failed) override;
    void lateReplyDiscarded(quint32 address, const QByteArray &reply) override;
    void operationEnded(qint32 request, int result, int blocks) override;
    bool framesWanted() const override { return m_log.framesWanted(); }
    void frameSent(quint32 address, const QByteArray &frame) override;
    void replyTaken(quint32 address, const QByteArray &reply) override;

private:
    UpdateLog &m_log;
    QElapsedTimer m_run;
    QElapsedTimer m_operation; // link thread only
    std::atomic<qint64> m_blocks{0};
    std::atomic<qint64> m_retries{0};
    std::atomic<qint64> m_wireMs{0};
};

} // namespace ser48260
