#pragma once

#include "boot_protocol/boot_protocol.h"
#include "updater/link/link_exchange.h"
#include "updater/link/link_observer.h"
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

// The boot-loader link: a thread that owns its transport and carries out one operation at a
// time, block by block. The window posts requests and follows the atomic fields.
class Tarm_SER {
public:
    using TransportFactory = std::function<std::unique_ptr<LinkTransport>()>;

    // Results of the start operations.
    static constexpr int Started = 1;
    static constexpr int Busy = -1;
    static constexpr int fileError = -2;
    static constexpr int noPort = -3;   // the port never opened or broke: nothing posted
    static constexpr int tooLarge = -4; // the transfer would run past the last address

    // Bytes that fit from start to the last address the frames can carry.
    static constexpr qint64 roomFrom(quint32 start) { return qint64(boot::maxAddress) + 1 - qint64(start); }

    // How the last operation ended.
    enum Result : int { None = 0, Running, Done, Failed, Cancelled };

    // A serial link on Port_Name.
    explicit Tarm_SER(const QString &portName, const LinkSettings &settings = {});
    // A link over any transport; the factory runs on the link thread.
    Tarm_SER(const QString &portName, TransportFactory factory, const LinkSettings &settings = {});
    // Cancels what runs, ends the thread and releases the port.
    ~Tarm_SER();
    Tarm_SER(const Tarm_SER &) = delete;
    Tarm_SER &operator=(const Tarm_SER &) = delete;

    // Waits until the port was opened or refused; false when that took longer than timeoutMs.
    bool waitOpened(int timeoutMs);

    int Read_Prog_Mem(const boot::MemRange &range, quint32 length);
    int Write_Prog_Mem(const boot::MemRange &range, qint64 *size = nullptr);
    int Read_Ext_Mem(const boot::MemRange &range, quint32 length);
    int Write_Ext_Mem(const boot::MemRange &range, qint64 *size = nullptr);
    int Erase_Ext_Mem();
    void Cancel_Transfer();
    void Reset_Link();

    const QString Port_Name;
    QString File_Name; // set by the window before each start

    std::atomic<qint32> Port_Open{0};
    std::atomic<qint32> State{boot::ReqIdle};
    std::atomic<qint32> Block_Count{0};
    std::atomic<quint8> Error_Flag{0};
    std::atomic<quint8> Area{0};
    std::atomic<quint32> Start_Addr{0};
    std::atomic<quint32> End_Addr{0};
    std::atomic<quint32> Cur_Addr{0};
    std::atomic<int> lastResult{None};
    // Set once the device sent anything at all, good or not: a port that opens may lead nowhere.
    std::atomic<bool> deviceAnswered{false};
    // Blocks sent or asked for again after a failed exchange, over the link's whole life.
    std::atomic<qint32> retries{0};

    // Why the port did not open, once waitOpened returned.
    QString openError() const;
    // What the opened port could not do (see LinkTransport::openRemark), once waitOpened returned.
    QString openRemark() const;

    // Who hears of each operation and every failed exchange; taken at the start of each operation,
    // so it may be set or changed at any time.
    void setObserver(std::shared_ptr<LinkObserver> observer);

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

    const LinkSettings m_settings;
    TransportFactory m_factory;
    std::unique_ptr<LinkTransport> m_transport; // link thread only
    std::unique_ptr<LinkExchange> m_exchange;   // link thread only; outlives operations, so an
                                                // answer still owed delays the next one's frame
    qint32 m_serving = 0;                       // link thread only: the request being served
    QFile m_file;                               // link thread only
    std::shared_ptr<LinkObserver> m_watching;   // link thread only: the observer of this operation
    quint32 m_lastFrameAddress = 0;             // link thread only: whose answer may still come

    mutable std::mutex m_;
    std::condition_variable m_cv;
    bool m_quit = false;
    bool m_opened = false;
    bool m_active = false; // an operation holds the thread, even after a cancel
    QString m_openError;
    QString m_openRemark;
    std::optional<Request> m_pending;
    std::optional<Reply> m_reply;
    std::shared_ptr<LinkObserver> m_observer;
    std::unique_ptr<QThread> m_thread;

    int post(const Request &r, qint64 *size);
    void Run();
    void Open_Port();
    Reply Begin(const Request &r);
    void serve(const Request &r);
    Result readLoop(LinkExchange &x);
    Result writeLoop(LinkExchange &x);
    Result Erase(LinkExchange &x);
    void finish(qint32 code, Result result);
    bool stopAsked(qint32 code) const;
    void pause(int ms, qint32 code);
    LinkExchange::Outcome send(LinkExchange &x, const QByteArray &frame);
    void tookReply(LinkExchange &x);
    void failedExchange(LinkExchange &x, int failuresInRow, bool retrying);
    // Marks a failed block exchange; false once the failures in a row reach the limit.
    bool retryOrGiveUp(LinkExchange &x, int &failures);
};

} // namespace ser48260
