#pragma once

#include <QByteArray>
#include <QString>

namespace ser48260 {

// What went wrong with one exchange of a frame and its answer.
enum class LinkFailure {
    TimeOut,            // no answer in time
    ShortReply,         // an answer that stopped before it was whole
    BadChecksum,        // a whole data reply whose checksum does not match
    GarbledReply,       // an answer of the wrong form or length
    Refusal,            // an answer other than the acknowledgement
    LateReplyDiscarded, // an earlier frame's late answer came with this one's: neither counts
    LineNeverQuiet,     // the line kept talking, so no frame could go out
    LineLost            // the line broke
};

// The words a log uses for a failure.
QString linkFailureText(LinkFailure failure);

// Someone who keeps an account of what the link does, for example a log. Every call comes on the
// link's own thread while it serves a request, so each must return at once and touch nothing of
// the caller's but what is safe across threads.
class LinkObserver {
public:
    struct Operation {
        qint32 request = 0; // boot::ReqRead, ReqWrite or ReqErase
        quint8 area = 0;
        quint32 start = 0;
        quint32 end = 0;
        QString file;    // the file read from or written to; empty for an erase
        qint64 size = 0; // of the file written from; 0 otherwise
    };
    struct FailedExchange {
        qint32 request = 0;
        quint8 area = 0;
        quint32 address = 0;
        LinkFailure failure = LinkFailure::TimeOut;
        int failuresInRow = 0; // this one included
        bool retrying = false; // the block is tried again; otherwise the operation ends
        QByteArray reply;      // what arrived, possibly nothing
    };

    virtual ~LinkObserver() = default;

    virtual void operationStarted(const Operation &operation) = 0;
    virtual void exchangeFailed(const FailedExchange &failed) = 0;
    // An answer to the frame for address came after the link had given up on it and was thrown away.
    virtual void lateReplyDiscarded(quint32 address, const QByteArray &reply) = 0;
    // result is a Tarm_SER::Result; blocks counts the good ones.
    virtual void operationEnded(qint32 request, int result, int blocks) = 0;

    // Every frame and every answer, when wanted.
    virtual bool framesWanted() const { return false; }
    virtual void frameSent(quint32 address, const QByteArray &frame) {
        Q_UNUSED(address);
        Q_UNUSED(frame);
    }
    virtual void replyTaken(quint32 address, const QByteArray &reply) {
        Q_UNUSED(address);
        Q_UNUSED(reply);
    }
};

} // namespace ser48260
