#pragma once

#include "boot_protocol/boot_protocol.h"
#include "updater/link/link_settings.h"
#include "updater/link/link_transport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace ser48260 {

class Link_Exchange;

// The boot-loader link: a thread that owns its transport and carries out one operation at a
// time, block by block. The window posts requests and follows the atomic fields.
class Tarm_SER {
public:
    using Transport_Factory = std::function<std::unique_ptr<Link_Transport>()>;

    // Results of the start operations.
    static constexpr int Started = 1;
    static constexpr int Busy = -1;
    static constexpr int File_Error = -2;
    static constexpr int No_Port = -3;   // the port never opened or broke: nothing posted
    static constexpr int Too_Large = -4; // the transfer would run past the last address

    // Bytes that fit from start to the last address the frames can carry.
    static constexpr qint64 Room_From(quint32 start) { return qint64(boot::Max_Address) + 1 - qint64(start); }

    // How the last operation ended.
    enum Result : int { None = 0, Running, Done, Failed, Cancelled };

    // A serial link on Port_Name.
    explicit Tarm_SER(const QString &portName, const Link_Settings &settings = {});
    // A link over any transport; the factory runs on the link thread.
    Tarm_SER(const QString &portName, Transport_Factory factory, const Link_Settings &settings = {});
    // Cancels what runs, ends the thread and releases the port.
    ~Tarm_SER();
    Tarm_SER(const Tarm_SER &) = delete;
    Tarm_SER &operator=(const Tarm_SER &) = delete;

    // Waits until the port was opened or refused; false when that took longer than timeoutMs.
    bool Wait_Opened(int timeoutMs);

    int Read_Prog_Mem(const boot::Mem_Range &range, quint32 length);
    int Write_Prog_Mem(const boot::Mem_Range &range, qint64 *size = nullptr);
    int Read_Ext_Mem(const boot::Mem_Range &range, quint32 length);
    int Write_Ext_Mem(const boot::Mem_Range &range, qint64 *size = nullptr);
    int Erase_Ext_Mem();
    void Cancel_Transfer();
    void Reset_Link();

    const QString Port_Name;
    QString File_Name; // set by the window before each start

    std::atomic<qint32> Port_Open{0};
    std::atomic<qint32> State{boot::Req_Idle};
    std::atomic<qint32> Block_Count{0};
    std::atomic<quint8> Error_Flag{0};
    std::atomic<quint8> Area{0};
    std::atomic<quint32> Start_Addr{0};
    std::atomic<quint32> End_Addr{0};
    std::atomic<quint32> Cur_Addr{0};
    std::atomic<int> Last_Result{None};

    // Why the port did not open, once Wait_Opened returned.
    QString Open_Error() const;

private:
    struct Request {
        qint32 code = 0;
        quint8 area = 0;
        quint32 start = 0;
        quint32 end = 0;
        quint32 length = 0; // read: 0 = whole range
        QString file;
    };
    struct Reply {
        int result = 0;
        qint64 size = 0;
    };

    const Link_Settings settings_;
    Transport_Factory factory_;
    std::unique_ptr<Link_Transport> transport_; // link thread only
    std::unique_ptr<Link_Exchange> exchange_;   // link thread only; outlives operations, so an
                                                // answer still owed delays the next one's frame
    qint32 serving_ = 0;                        // link thread only: the request being served
    QFile file_;                                // link thread only

    mutable std::mutex m_;
    std::condition_variable cv_;
    bool quit_ = false;
    bool opened_ = false;
    bool active_ = false; // an operation holds the thread, even after a cancel
    QString openError_;
    std::optional<Request> pending_;
    std::optional<Reply> reply_;
    std::unique_ptr<QThread> thread_;

    int Post(const Request &r, qint64 *size);
    void Run();
    void Open_Port();
    Reply Begin(const Request &r);
    void Serve(const Request &r);
    Result Read_Loop(Link_Exchange &x);
    Result Write_Loop(Link_Exchange &x);
    Result Erase(Link_Exchange &x);
    void Finish(qint32 code, Result result);
    bool Stop_Asked(qint32 code) const;
    void Pause(int ms, qint32 code);
};

} // namespace ser48260
