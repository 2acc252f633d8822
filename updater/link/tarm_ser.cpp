#include "updater/link/tarm_ser.h"

#include "boot_protocol/host_frames.h"
#include "updater/link/regular_file.h"
#include "updater/link/serial_transport.h"

#include <chrono>

namespace ser48260 {

// The name is captured by copy, because the factory runs later, on the link thread.
Tarm_SER::Tarm_SER(const QString &portName, const LinkSettings &settings)
    : Tarm_SER(
          portName, [portName] { return std::make_unique<SerialTransport>(portName); }, settings) {}

Tarm_SER::Tarm_SER(const QString &portName, TransportFactory factory, const LinkSettings &settings)
    : Port_Name(portName), m_settings(settings), m_factory(std::move(factory)) {
    // Started in the constructor body, when all the fields Run uses already exist.
    m_thread.reset(QThread::create([this] { Run(); }));
    m_thread->setObjectName(QStringLiteral("Tarm_SER"));
    m_thread->start();
}

// Setting State to idle stops a running operation and m_quit ends Run. The wait must finish before
// the fields go away, since the thread uses them to its last step.
Tarm_SER::~Tarm_SER() {
    {
        std::lock_guard lock(m_);
        m_quit = true;
        State = boot::ReqIdle;
    }
    m_cv.notify_all();
    m_thread->wait();
}

bool Tarm_SER::waitOpened(int timeoutMs) {
    std::unique_lock lock(m_);
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_opened; });
}

QString Tarm_SER::openError() const {
    std::lock_guard lock(m_);
    return m_openError;
}

QString Tarm_SER::openRemark() const {
    std::lock_guard lock(m_);
    return m_openRemark;
}

void Tarm_SER::setObserver(std::shared_ptr<LinkObserver> observer) {
    std::lock_guard lock(m_);
    m_observer = std::move(observer);
}

int Tarm_SER::Read_Prog_Mem(const boot::MemRange &range, quint32 length) {
    return post({boot::ReqRead, boot::AreaProgram, range.start, range.end, length, File_Name}, nullptr);
}

// size is written only when the result is Started.
int Tarm_SER::Write_Prog_Mem(const boot::MemRange &range, qint64 *size) {
    return post({boot::ReqWrite, boot::AreaProgram, range.start, range.end, 0, File_Name}, size);
}

int Tarm_SER::Read_Ext_Mem(const boot::MemRange &range, quint32 length) {
    return post({boot::ReqRead, boot::AreaExternal, range.start, range.end, length, File_Name}, nullptr);
}

int Tarm_SER::Write_Ext_Mem(const boot::MemRange &range, qint64 *size) {
    return post({boot::ReqWrite, boot::AreaExternal, range.start, range.end, 0, File_Name}, size);
}

int Tarm_SER::Erase_Ext_Mem() {
    return post({boot::ReqErase, boot::AreaExternal, 0, 0, 0, {}}, nullptr);
}

// Only asks for the stop and returns at once. The operation ends at its next check, and until
// finish clears m_active new requests get Busy.
void Tarm_SER::Cancel_Transfer() {
    {
        std::lock_guard lock(m_);
        State = boot::ReqIdle;
    }
    m_cv.notify_all();
}

void Tarm_SER::Reset_Link() {
    {
        std::lock_guard lock(m_);
        // A reset is dropped silently unless the link is quite idle.
        if (State != boot::ReqIdle || m_active || m_pending)
            return;
        State = boot::ReqReset;
    }
    m_cv.notify_all();
}

// The file is opened on the link thread, so the caller waits for its answer; the thread is idle
// whenever a request is accepted, so that answer comes at once.
int Tarm_SER::post(const Request &r, qint64 *size) {
    std::unique_lock lock(m_);
    // State alone is not enough: after a cancel it is already idle while the thread still winds
    // the operation down.
    if (State != boot::ReqIdle || m_active || m_pending)
        return Busy;
    // Covers a port not opened yet, one that was refused and one lost during an earlier operation.
    if (Port_Open != 1 || m_quit)
        return noPort;
    m_pending = r;
    // An old reply would satisfy the wait below before the thread has seen this request.
    m_reply.reset();
    m_cv.notify_all();
    m_cv.wait(lock, [this] { return m_reply.has_value(); });
    const Reply rep = *m_reply;
    m_reply.reset();
    if (size && rep.result == Started)
        *size = rep.size;
    return rep.result;
}

void Tarm_SER::Run() {
    Open_Port();
    for (;;) {
        Request r;
        {
            std::unique_lock lock(m_);
            // Quit is tested first after waking, so a request still pending then is not begun.
            m_cv.wait(lock, [this] { return m_quit || m_pending || State == boot::ReqReset; });
            if (m_quit)
                break;
            if (!m_pending) {
                State = boot::ReqIdle; // a reset sends nothing
                continue;
            }
            r = *m_pending;
            m_pending.reset();
            // Begun under the lock, so the caller gets its reply only after the addresses, State
            // and m_active are all set.
            const Reply rep = Begin(r);
            m_reply = rep;
            m_cv.notify_all();
            if (rep.result != Started)
                continue;
        }
        // Served without the lock, so that Cancel_Transfer can take it while blocks are moving.
        serve(r);
    }
    if (m_file.isOpen())
        m_file.close();
    // The exchange was built on the transport, so it goes first.
    m_exchange.reset();
    if (m_transport)
        m_transport->close();
    m_transport.reset();
}

void Tarm_SER::Open_Port() {
    m_transport = m_factory();
    QString error;
    const bool ok = m_transport && m_transport->open(&error);
    const QString remark = ok ? m_transport->openRemark() : QString();
    if (ok)
        m_exchange =
            std::make_unique<LinkExchange>(*m_transport, m_settings, [this] { return stopAsked(m_serving); });
    std::lock_guard lock(m_);
    Port_Open = ok ? 1 : 0;
    m_openError = error;
    m_openRemark = remark;
    m_opened = true;
    Block_Count = 0;
    m_cv.notify_all();
}

// Runs under the lock, on the link thread: opens the transfer file and publishes the request.
Tarm_SER::Reply Tarm_SER::Begin(const Request &r) {
    Reply rep;
    Error_Flag = 0;
    Area = r.area;
    if (r.code == boot::ReqErase) {
        Start_Addr = 0;
        End_Addr = 0;
        Cur_Addr = 0;
    } else {
        quint32 end = r.end;
        if (r.code == boot::ReqRead) {
            // Addresses have six digits: a block past the last one would land at 0.
            if (qint64(r.length) > roomFrom(r.start)) {
                rep.result = tooLarge;
                return rep;
            }
            // Opening empties the file, so the size check comes first: a read refused as too large
            // leaves an existing file as it was.
            if (!openRegularFile(m_file, r.file, QIODevice::WriteOnly | QIODevice::Truncate)) {
                rep.result = fileError;
                return rep;
            }
            // End_Addr is inclusive: start 0x1000 with length 0x100 gives 0x10FF. Length 0 keeps
            // the end of the range.
            if (r.length > 0)
                end = r.start + r.length - 1;
        } else {
            if (!openRegularFile(m_file, r.file, QIODevice::ReadOnly)) {
                rep.result = fileError;
                return rep;
            }
            rep.size = m_file.size();
            // The file's size decides how far a write goes, not the end of the range. A start at
            // maxAddress has room for one byte.
            if (rep.size > roomFrom(r.start)) {
                m_file.close();
                rep.result = tooLarge;
                return rep;
            }
            // For an empty file the end equals the start, so writeLoop still sends one block, all
            // zeros.
            end = rep.size > 0 ? quint32(r.start + rep.size - 1) : r.start;
        }
        Start_Addr = r.start;
        End_Addr = end;
        Cur_Addr = r.start;
    }
    Block_Count = 0;
    // Copied under the lock, so the link thread can use it without locking and one observer hears
    // the whole operation even if setObserver is called meanwhile.
    m_watching = m_observer;
    lastResult = Running;
    m_active = true;
    State = r.code;
    rep.result = Started;
    return rep;
}

void Tarm_SER::serve(const Request &r) {
    // Set before the first exchange, because the stop callback compares State with it.
    m_serving = r.code;
    if (m_watching) {
        const bool erase = r.code == boot::ReqErase;
        m_watching->operationStarted({r.code, r.area, Start_Addr, End_Addr, erase ? QString() : r.file,
                                      r.code == boot::ReqWrite ? m_file.size() : 0});
    }
    LinkExchange &x = *m_exchange;
    Result result = Failed;
    switch (r.code) {
    case boot::ReqRead:
        result = readLoop(x);
        break;
    case boot::ReqWrite:
        result = writeLoop(x);
        break;
    case boot::ReqErase:
        result = Erase(x);
        break;
    default:
        break;
    }
    // Before the link falls idle, so the account of the operation comes before what follows it.
    if (m_watching)
        m_watching->operationEnded(r.code, result, Block_Count);
    finish(r.code, result);
}

bool Tarm_SER::stopAsked(qint32 code) const {
    // Cancel_Transfer and the destructor set State to idle, which matches no running operation's
    // code.
    return State.load() != code || m_quit;
}

// A sleep that a cancel or the destructor cuts short through m_cv.
void Tarm_SER::pause(int ms, qint32 code) {
    std::unique_lock lock(m_);
    m_cv.wait_for(lock, std::chrono::milliseconds(ms),
                  [this, code] { return State.load() != code || m_quit; });
}

// Sends a frame; what the link had to wait out and throw away first goes to the observer.
LinkExchange::Outcome Tarm_SER::send(LinkExchange &x, const QByteArray &frame) {
    const quint32 earlier = m_lastFrameAddress;
    const auto sent = x.sendFrame(frame);
    const QByteArray late = x.takeDiscarded();
    if (x.heardDevice())
        deviceAnswered = true;
    if (m_watching && !late.trimmed().isEmpty())
        m_watching->lateReplyDiscarded(earlier, late);
    if (sent == LinkExchange::Outcome::Good) {
        m_lastFrameAddress = Cur_Addr;
        if (m_watching && m_watching->framesWanted())
            m_watching->frameSent(Cur_Addr, frame);
    } else if (sent != LinkExchange::Outcome::Stopped) {
        failedExchange(x, 1, false);
    }
    return sent;
}

void Tarm_SER::tookReply(LinkExchange &x) {
    if (x.heardDevice())
        deviceAnswered = true;
    if (m_watching && m_watching->framesWanted())
        m_watching->replyTaken(Cur_Addr, x.lastReply());
}

void Tarm_SER::failedExchange(LinkExchange &x, int failuresInRow, bool retrying) {
    if (m_watching)
        m_watching->exchangeFailed(
            {m_serving, Area, Cur_Addr, x.failure(), failuresInRow, retrying, x.lastReply()});
}

// With maxBlockFailures at 3, the first and second failure in a row return true and the third
// returns false; retries then has grown by 2.
bool Tarm_SER::retryOrGiveUp(LinkExchange &x, int &failures) {
    Error_Flag = 1;
    ++failures;
    const bool again = failures < m_settings.maxBlockFailures;
    failedExchange(x, failures, again);
    if (!again)
        return false;
    retries += 1;
    return true;
}

// Asks for one block at a time. Cur_Addr moves on only after the block is in the file, so a retry
// asks for the same address again.
Tarm_SER::Result Tarm_SER::readLoop(LinkExchange &x) {
    const qint32 code = boot::ReqRead;
    int failures = 0;
    while (!stopAsked(code)) {
        const auto sent = send(x, boot::encodeReadCommand(Area, Cur_Addr));
        if (sent == LinkExchange::Outcome::Stopped)
            break;
        if (sent != LinkExchange::Outcome::Good)
            return Failed;
        QByteArray block;
        const auto out = x.Receive_Block(&block);
        tookReply(x);
        // With the line gone a retry is pointless, so this skips retryOrGiveUp and the failure
        // limit.
        if (out == LinkExchange::Outcome::LineLost) {
            failedExchange(x, failures + 1, false);
            return Failed;
        }
        if (out == LinkExchange::Outcome::Stopped)
            break;
        if (out == LinkExchange::Outcome::Good) {
            failures = 0;
            // A short write ends the read, since later blocks would land at wrong offsets in the
            // file.
            if (m_file.write(block) != block.size())
                return Failed;
            Block_Count += 1;
            Cur_Addr += boot::blockSize;
            // The end is inclusive and blocks are stored whole, so a range that ends inside a
            // block still brings in all of it.
            if (Cur_Addr > End_Addr)
                return Done;
        } else {
            if (!retryOrGiveUp(x, failures))
                return Failed;
            // If a cancel ends this pause, the loop condition sees it and the result is Cancelled.
            pause(m_settings.retryPauseMs, code);
        }
    }
    return Cancelled;
}

// Sends the file block by block, each one waiting for its acknowledgement. The file position runs
// ahead of Cur_Addr by the block in hand.
Tarm_SER::Result Tarm_SER::writeLoop(LinkExchange &x) {
    const qint32 code = boot::ReqWrite;
    int failures = 0;
    QByteArray block;
    bool needNext = true;
    while (!stopAsked(code)) {
        if (needNext) {
            block = m_file.read(boot::blockSize);
            if (m_file.error() != QFileDevice::NoError)
                return Failed;
            // The last block may be short and is filled up with zeros; a full block gets none.
            block.append(boot::blockSize - block.size(), '\0');
            // The block is kept for retries, because the file has already moved past it.
            needNext = false;
        }
        const auto sent = send(x, boot::encodeWriteFrame(Area, Cur_Addr, block));
        if (sent == LinkExchange::Outcome::Stopped)
            break;
        if (sent != LinkExchange::Outcome::Good)
            return Failed;
        // Only an answer that began after this frame went out, with nothing owed before it,
        // is this block's own acknowledgement.
        const auto out = x.Wait_Ack();
        tookReply(x);
        if (out == LinkExchange::Outcome::LineLost) {
            failedExchange(x, failures + 1, false);
            return Failed;
        }
        if (out == LinkExchange::Outcome::Stopped)
            break;
        if (out == LinkExchange::Outcome::Good) {
            failures = 0;
            needNext = true;
            Block_Count += 1;
            Cur_Addr += boot::blockSize;
        } else if (!retryOrGiveUp(x, failures)) {
            return Failed;
        }
        // After a failed try Cur_Addr has not moved, so this cannot end the loop and the same
        // block goes out again, without a pause.
        if (Cur_Addr > End_Addr)
            return Done;
    }
    return Cancelled;
}

// Tries once, with no retries. A failed send has already been reported inside send, so only a
// failed answer is reported here.
Tarm_SER::Result Tarm_SER::Erase(LinkExchange &x) {
    const qint32 code = boot::ReqErase;
    Result result = Failed;
    const auto sent = send(x, boot::encodeEraseCommand());
    if (sent == LinkExchange::Outcome::Good) {
        const auto out = x.Wait_Ack();
        tookReply(x);
        if (out == LinkExchange::Outcome::Good)
            result = Done;
        else if (out == LinkExchange::Outcome::Stopped)
            result = Cancelled;
        else
            failedExchange(x, 1, false);
    } else if (sent == LinkExchange::Outcome::Stopped) {
        result = Cancelled;
    }
    // A cancelled erase sets the flag too, whereas finish sets it only for Failed.
    if (result != Done)
        Error_Flag = 1;
    // Held before finish, so the link stays busy for this time even after a good answer. A cancel
    // here shortens the pause but leaves the result as it is.
    pause(m_settings.erasePauseMs, code);
    return result;
}

// The file is closed before State drops to idle, so a window that sees idle can read it at once.
void Tarm_SER::finish(qint32 code, Result result) {
    if (m_file.isOpen())
        m_file.close();
    const bool lineLost = m_transport->failed();
    std::lock_guard lock(m_);
    if (result == Failed)
        Error_Flag = 1;
    // From now on post answers noPort.
    if (lineLost)
        Port_Open = 0;
    lastResult = result;
    m_active = false;
    qint32 expected = code;
    // Goes to idle only if State still holds this operation's code; after a cancel it is idle
    // already.
    State.compare_exchange_strong(expected, boot::ReqIdle);
    m_cv.notify_all();
}

} // namespace ser48260
