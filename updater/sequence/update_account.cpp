/*
 * Turns what the link reports into log lines and adds up blocks, retries and transfer time for a
 * closing summary. An operation's start restarts a timer, and its end adds the elapsed time and
 * good blocks to the totals. Failures and late replies in between get lines of their own. The
 * totals are atomic because the link reports from its own thread while others may read them. The
 * log is flushed after an operation and after the summary.
 */
#include "updater/sequence/update_account.h"

#include "boot_protocol/boot_protocol.h"
#include "updater/link/tarm_ser.h"

#include <QDir>

namespace ser48260 {

namespace {

QString requestWords(qint32 request) {
    switch (request) {
    case boot::ReqRead:
        return QStringLiteral("read");
    case boot::ReqWrite:
        return QStringLiteral("write");
    case boot::ReqErase:
        return QStringLiteral("erase");
    // An unknown request keeps its number in the log, so the line still tells what was asked for.
    default:
        return QStringLiteral("request %1").arg(request);
    }
}

QString areaWords(quint8 area) {
    return area == boot::AreaExternal ? QStringLiteral("external memory") : QStringLiteral("program memory");
}

QString resultWords(int result) {
    switch (result) {
    case Tarm_SER::Done:
        return QStringLiteral("done");
    case Tarm_SER::Failed:
        return QStringLiteral("failed");
    case Tarm_SER::Cancelled:
        return QStringLiteral("cancelled");
    default:
        return QStringLiteral("result %1").arg(result);
    }
}

// Bytes off the wire as readable text: control characters and anything beyond ASCII escaped.
QString wireText(const QByteArray &bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed, and a byte such as 0xE9 would then be negative and print
        // wrongly in hex. As unsigned it becomes \xe9.
        const auto u = static_cast<unsigned char>(c);
        // The backslash is doubled so that a received backslash followed by n cannot be mistaken
        // for an escaped line feed. The bytes 4F 4B 0D 07 come out as OK\r\x07.
        if (u == '\r')
            out += QLatin1String("\\r");
        else if (u == '\n')
            out += QLatin1String("\\n");
        else if (u == '\\')
            out += QLatin1String("\\\\");
        else if (u < 0x20 || u >= 0x7F)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(char(u));
    }
    return out;
}

// A reply in a failure line: short ones whole (a refusal says why), long ones by their length.
QString replyWords(const QByteArray &reply) {
    if (reply.isEmpty())
        return QStringLiteral("nothing received");
    // The limit counts raw bytes. Escaping can make the logged text up to four times as long, so
    // 40 control bytes may take 160 characters.
    if (reply.size() <= 40)
        return QStringLiteral("received %1 bytes \"%2\"").arg(reply.size()).arg(wireText(reply));
    return QStringLiteral("received %1 bytes").arg(reply.size());
}

} // namespace

// Upper case is applied to the digits alone, which keeps the x of the prefix small: 0x1abc gives
// 0x01ABC. Five digits are a minimum, and a longer address is shown in full.
QString hexAddress(quint32 address) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(address, 5, 16, QLatin1Char('0')).toUpper();
}

UpdateAccount::UpdateAccount(UpdateLog &log) : m_log(log) {
    m_run.start();
}

void UpdateAccount::operationStarted(const Operation &operation) {
    m_operation.start();
    QString text =
        QStringLiteral("Link: %1 of the %2").arg(requestWords(operation.request), areaWords(operation.area));
    // An erase is logged with its area alone, without addresses or a file.
    if (operation.request != boot::ReqErase)
        text += QStringLiteral(" %1 to %2").arg(hexAddress(operation.start), hexAddress(operation.end));
    if (operation.request == boot::ReqWrite)
        text += QStringLiteral(" from %1 (opened, %2 bytes)")
                    .arg(QDir::toNativeSeparators(operation.file))
                    .arg(operation.size);
    else if (operation.request == boot::ReqRead)
        text += QStringLiteral(" into %1 (opened)").arg(QDir::toNativeSeparators(operation.file));
    m_log.write(text + QStringLiteral(" starts"));
}

// A failure counts as a retry only when another attempt follows. Two retried failures and a final
// one give three log lines but add 2 to the count.
void UpdateAccount::exchangeFailed(const FailedExchange &failed) {
    if (failed.retrying)
        ++m_retries;
    m_log.write(QStringLiteral("Link: %1 of block %2 failed: %3, %4; failure %5 in a row, %6")
                    .arg(requestWords(failed.request), hexAddress(failed.address),
                         linkFailureText(failed.failure), replyWords(failed.reply))
                    .arg(failed.failuresInRow)
                    .arg(failed.retrying ? QStringLiteral("retrying") : QStringLiteral("giving up")));
}

void UpdateAccount::lateReplyDiscarded(quint32 address, const QByteArray &reply) {
    m_log.write(QStringLiteral("Link: late reply discarded for block %1, %2")
                    .arg(hexAddress(address), replyWords(reply)));
}

// Blocks and time are added whatever the result, so failed and cancelled operations also count in
// the summary.
void UpdateAccount::operationEnded(qint32 request, int result, int blocks) {
    m_blocks += blocks;
    // The timer is invalid until a first operation has started, and elapsed() has no defined value
    // then, so 0 is added.
    m_wireMs += m_operation.isValid() ? m_operation.elapsed() : 0;
    m_log.write(QStringLiteral("Link: %1 ends: %2, %3 good blocks")
                    .arg(requestWords(request), resultWords(result))
                    .arg(blocks));
    m_log.flush(); // the manual panel's transfers are its phases
}

// Frames and replies are logged whole at any length, unlike the replies in failure lines. The
// signs > and < tell the two directions apart.
void UpdateAccount::frameSent(quint32 address, const QByteArray &frame) {
    m_log.write(QStringLiteral("Frame %1 > %2").arg(hexAddress(address), wireText(frame)));
}

void UpdateAccount::replyTaken(quint32 address, const QByteArray &reply) {
    m_log.write(QStringLiteral("Reply %1 < %2").arg(hexAddress(address), wireText(reply)));
}

// The byte count takes each good block as a full blockSize. Seconds run from the construction of
// the account, while the rate uses the time spent inside operations. With 10240 bytes, 2000 ms of
// operations and a run of 5 seconds, the rate is 5120, not 2048.
void UpdateAccount::writeSummary() {
    const qint64 bytes = m_blocks * boot::blockSize;
    // One copy serves both the test for zero and the division, since the link thread may change
    // the total between two reads.
    const qint64 wireMs = m_wireMs;
    const double seconds = double(m_run.elapsed()) / 1000.0;
    const qint64 perSecond = wireMs > 0 ? bytes * 1000 / wireMs : 0;
    m_log.write(QStringLiteral("Summary: %1 blocks, %2 retries, %3 bytes, %4 seconds, %5 bytes per second")
                    .arg(m_blocks.load())
                    .arg(m_retries.load())
                    .arg(bytes)
                    .arg(seconds, 0, 'f', 3)
                    .arg(perSecond));
    m_log.flush();
}

} // namespace ser48260
