#include "updater/link/tarm_ser.h"

#include "boot_protocol/host_frames.h"
#include "updater/link/link_exchange.h"
#include "updater/link/regular_file.h"
#include "updater/link/serial_transport.h"

#include <chrono>

namespace ser48260 {

Tarm_SER::Tarm_SER(const QString &portName, const Link_Settings &settings)
    : Tarm_SER(
          portName, [portName] { return std::make_unique<Serial_Transport>(portName); }, settings) {}

Tarm_SER::Tarm_SER(const QString &portName, Transport_Factory factory, const Link_Settings &settings)
    : Port_Name(portName), settings_(settings), factory_(std::move(factory)) {
    thread_.reset(QThread::create([this] { Run(); }));
    thread_->setObjectName(QStringLiteral("Tarm_SER"));
    thread_->start();
}

Tarm_SER::~Tarm_SER() {
    {
        std::lock_guard lock(m_);
        quit_ = true;
        State = boot::Req_Idle;
    }
    cv_.notify_all();
    thread_->wait();
}

bool Tarm_SER::Wait_Opened(int timeoutMs) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return opened_; });
}

QString Tarm_SER::Open_Error() const {
    std::lock_guard lock(m_);
    return openError_;
}

int Tarm_SER::Read_Prog_Mem(const boot::Mem_Range &range, quint32 length) {
    return Post({boot::Req_Read, boot::Area_Program, range.start, range.end, length, File_Name}, nullptr);
}

int Tarm_SER::Write_Prog_Mem(const boot::Mem_Range &range, qint64 *size) {
    return Post({boot::Req_Write, boot::Area_Program, range.start, range.end, 0, File_Name}, size);
}

int Tarm_SER::Read_Ext_Mem(const boot::Mem_Range &range, quint32 length) {
    return Post({boot::Req_Read, boot::Area_External, range.start, range.end, length, File_Name}, nullptr);
}

int Tarm_SER::Write_Ext_Mem(const boot::Mem_Range &range, qint64 *size) {
    return Post({boot::Req_Write, boot::Area_External, range.start, range.end, 0, File_Name}, size);
}

int Tarm_SER::Erase_Ext_Mem() {
    return Post({boot::Req_Erase, boot::Area_External, 0, 0, 0, {}}, nullptr);
}

void Tarm_SER::Cancel_Transfer() {
    {
        std::lock_guard lock(m_);
        State = boot::Req_Idle;
    }
    cv_.notify_all();
}

void Tarm_SER::Reset_Link() {
    {
        std::lock_guard lock(m_);
        if (State != boot::Req_Idle || active_ || pending_)
            return;
        State = boot::Req_Reset;
    }
    cv_.notify_all();
}

// The file is opened on the link thread, so the caller waits for its answer; the thread is idle
// whenever a request is accepted, so that answer comes at once.
int Tarm_SER::Post(const Request &r, qint64 *size) {
    std::unique_lock lock(m_);
    if (State != boot::Req_Idle || active_ || pending_)
        return Busy;
    if (Port_Open != 1 || quit_)
        return No_Port;
    pending_ = r;
    reply_.reset();
    cv_.notify_all();
    cv_.wait(lock, [this] { return reply_.has_value(); });
    const Reply rep = *reply_;
    reply_.reset();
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
            cv_.wait(lock, [this] { return quit_ || pending_ || State == boot::Req_Reset; });
            if (quit_)
                break;
            if (!pending_) {
                State = boot::Req_Idle; // a reset sends nothing
                continue;
            }
            r = *pending_;
            pending_.reset();
            const Reply rep = Begin(r);
            reply_ = rep;
            cv_.notify_all();
            if (rep.result != Started)
                continue;
        }
        Serve(r);
    }
    if (file_.isOpen())
        file_.close();
    exchange_.reset();
    if (transport_)
        transport_->close();
    transport_.reset();
}

void Tarm_SER::Open_Port() {
    transport_ = factory_();
    QString error;
    const bool ok = transport_ && transport_->open(&error);
    if (ok)
        exchange_ =
            std::make_unique<Link_Exchange>(*transport_, settings_, [this] { return Stop_Asked(serving_); });
    std::lock_guard lock(m_);
    Port_Open = ok ? 1 : 0;
    openError_ = error;
    opened_ = true;
    Block_Count = 0;
    cv_.notify_all();
}

// Runs under the lock, on the link thread: opens the transfer file and publishes the request.
Tarm_SER::Reply Tarm_SER::Begin(const Request &r) {
    Reply rep;
    Error_Flag = 0;
    Area = r.area;
    if (r.code == boot::Req_Erase) {
        Start_Addr = 0;
        End_Addr = 0;
        Cur_Addr = 0;
    } else {
        quint32 end = r.end;
        if (r.code == boot::Req_Read) {
            // Addresses have six digits: a block past the last one would land at 0.
            if (qint64(r.length) > Room_From(r.start)) {
                rep.result = Too_Large;
                return rep;
            }
            if (!Open_Regular_File(file_, r.file, QIODevice::WriteOnly | QIODevice::Truncate)) {
                rep.result = File_Error;
                return rep;
            }
            if (r.length > 0)
                end = r.start + r.length - 1;
        } else {
            if (!Open_Regular_File(file_, r.file, QIODevice::ReadOnly)) {
                rep.result = File_Error;
                return rep;
            }
            rep.size = file_.size();
            if (rep.size > Room_From(r.start)) {
                file_.close();
                rep.result = Too_Large;
                return rep;
            }
            end = rep.size > 0 ? quint32(r.start + rep.size - 1) : r.start;
        }
        Start_Addr = r.start;
        End_Addr = end;
        Cur_Addr = r.start;
    }
    Block_Count = 0;
    Last_Result = Running;
    active_ = true;
    State = r.code;
    rep.result = Started;
    return rep;
}

void Tarm_SER::Serve(const Request &r) {
    serving_ = r.code;
    Link_Exchange &x = *exchange_;
    Result result = Failed;
    switch (r.code) {
    case boot::Req_Read:
        result = Read_Loop(x);
        break;
    case boot::Req_Write:
        result = Write_Loop(x);
        break;
    case boot::Req_Erase:
        result = Erase(x);
        break;
    default:
        break;
    }
    Finish(r.code, result);
}

bool Tarm_SER::Stop_Asked(qint32 code) const {
    return State.load() != code || quit_;
}

void Tarm_SER::Pause(int ms, qint32 code) {
    std::unique_lock lock(m_);
    cv_.wait_for(lock, std::chrono::milliseconds(ms), [this, code] { return State.load() != code || quit_; });
}

Tarm_SER::Result Tarm_SER::Read_Loop(Link_Exchange &x) {
    const qint32 code = boot::Req_Read;
    int failures = 0;
    while (!Stop_Asked(code)) {
        const auto sent = x.Send_Frame(boot::encodeReadCommand(Area, Cur_Addr));
        if (sent == Link_Exchange::Outcome::Stopped)
            break;
        if (sent != Link_Exchange::Outcome::Good)
            return Failed;
        QByteArray block;
        const auto out = x.Receive_Block(&block);
        if (out == Link_Exchange::Outcome::Line_Lost)
            return Failed;
        if (out == Link_Exchange::Outcome::Stopped)
            break;
        if (out == Link_Exchange::Outcome::Good) {
            failures = 0;
            if (file_.write(block) != block.size())
                return Failed;
            Block_Count += 1;
            Cur_Addr += boot::Block_Size;
            if (Cur_Addr > End_Addr)
                return Done;
        } else {
            Error_Flag = 1;
            if (++failures >= settings_.Max_Block_Failures)
                return Failed;
            Pause(settings_.Retry_Pause_Ms, code);
        }
    }
    return Cancelled;
}

Tarm_SER::Result Tarm_SER::Write_Loop(Link_Exchange &x) {
    const qint32 code = boot::Req_Write;
    int failures = 0;
    QByteArray block;
    bool needNext = true;
    while (!Stop_Asked(code)) {
        if (needNext) {
            block = file_.read(boot::Block_Size);
            if (file_.error() != QFileDevice::NoError)
                return Failed;
            block.append(boot::Block_Size - block.size(), '\0');
            needNext = false;
        }
        const auto sent = x.Send_Frame(boot::encodeWriteFrame(Area, Cur_Addr, block));
        if (sent == Link_Exchange::Outcome::Stopped)
            break;
        if (sent != Link_Exchange::Outcome::Good)
            return Failed;
        // Only an answer that began after this frame went out, with nothing owed before it,
        // is this block's own acknowledgement.
        const auto out = x.Wait_Ack();
        if (out == Link_Exchange::Outcome::Line_Lost)
            return Failed;
        if (out == Link_Exchange::Outcome::Stopped)
            break;
        if (out == Link_Exchange::Outcome::Good) {
            failures = 0;
            needNext = true;
            Block_Count += 1;
            Cur_Addr += boot::Block_Size;
        } else {
            Error_Flag = 1;
            if (++failures >= settings_.Max_Block_Failures)
                return Failed;
        }
        if (Cur_Addr > End_Addr)
            return Done;
    }
    return Cancelled;
}

Tarm_SER::Result Tarm_SER::Erase(Link_Exchange &x) {
    const qint32 code = boot::Req_Erase;
    Result result = Failed;
    const auto sent = x.Send_Frame(boot::encodeEraseCommand());
    if (sent == Link_Exchange::Outcome::Good) {
        const auto out = x.Wait_Ack();
        if (out == Link_Exchange::Outcome::Good)
            result = Done;
        else if (out == Link_Exchange::Outcome::Stopped)
            result = Cancelled;
    } else if (sent == Link_Exchange::Outcome::Stopped) {
        result = Cancelled;
    }
    if (result != Done)
        Error_Flag = 1;
    Pause(settings_.Erase_Pause_Ms, code);
    return result;
}

// The file is closed before State drops to idle, so a window that sees idle can read it at once.
void Tarm_SER::Finish(qint32 code, Result result) {
    if (file_.isOpen())
        file_.close();
    const bool lineLost = transport_->failed();
    std::lock_guard lock(m_);
    if (result == Failed)
        Error_Flag = 1;
    if (lineLost)
        Port_Open = 0;
    Last_Result = result;
    active_ = false;
    qint32 expected = code;
    State.compare_exchange_strong(expected, boot::Req_Idle);
    cv_.notify_all();
}

} // namespace ser48260
