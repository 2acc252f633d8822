#pragma once

#include "updater/cmdline/update_request.h"
#include "updater/link/tarm_ser.h"
#include "updater/sequence/status_texts.h"
#include "updater/sequence/update_account.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryFile>
#include <QTimer>
#include <functional>
#include <memory>

namespace ser48260 {

struct AutoSettings {
    int initWaitMs = 1200;  // wait after creating the link before looking at the port
    int openWaitMs = 10000; // longest extra wait for a port that is still opening
    int pauseMs = 500;      // pauses between the steps
    int pollMs = 100;       // T_Auto: how often a running transfer is looked at
    // INIT waits for the device's first answer: a device that sent nothing this long into the
    // first transfer is not there, whatever the port says.
    int firstAnswerMs = 11000;
    LinkSettings Link;
};

// Exit codes of a program that ran the sequence.
namespace exit_code {
constexpr int Ok = 0, NotFound = 1, firmwareFailed = 2, projectFailed = 3, nothingAsked = 4, Closed = 5;
// --audit: the device was read and holds another configuration than its image.
constexpr int differs = 6;
}

// The automatic update: opens the port, writes the firmware and the configuration image, reads
// each back when asked and compares. Runs on the caller's event loop, with or without a window.
// With a backup folder it first copies the memories it will write there; with --read-config or
// --read-firmware it only copies that memory into a file, with --audit only reads it.
class AutoSequence : public QObject {
    Q_OBJECT
public:
    using LinkFactory = std::function<std::unique_ptr<Tarm_SER>(const QString &port, const LinkSettings &)>;

    AutoSequence(const UpdateRequest &args, const AutoSettings &settings = {}, QObject *parent = nullptr);
    ~AutoSequence() override;

    // Seams for tests: the link, the clock, the folder check and the temporary folder.
    LinkFactory makeLink;
    std::function<QDateTime()> now;
    std::function<bool(const QString &)> folderWritable;
    QString tempFolder;
    // The run's log, when one is kept; every link the sequence makes reports to it.
    std::shared_ptr<UpdateAccount> account;

    // Starts the sequence; it runs once.
    void Auto_Update();
    // Ends a running sequence at once: the transfer is cancelled, its read-back removed.
    void Cancel();

    bool isRunning() const { return m_running; }
    // At once, not at the next look at the link: a stop right after the first answer names the
    // transfer it stopped.
    int Init_Status() const;
    // As shown: a transfer is not shown before the device answered.
    int Firm_Status() const { return shownStatus(m_firmwareStatus, m_firmwareAtStart); }
    int Proj_Status() const { return shownStatus(m_projectStatus, m_projectAtStart); }
    int exitCode() const;
    // Why the sequence did not end well, in words; empty while nothing went wrong.
    QString problemText() const { return m_problem; }
    Tarm_SER *link() const { return m_link.get(); }
    // The read-back file being filled; empty while none is.
    QString readbackFile() const { return m_readback; }
    QTimer *T_Auto() const { return m_tAuto; }
    // What an audit read of the configuration memory, the whole range; empty until it was read.
    QByteArray heldConfiguration() const { return m_heldConfiguration; }
    // What an audit with --firmware read of the firmware memory, the whole range; empty until read.
    QByteArray heldFirmware() const { return m_heldFirmware; }

Q_SIGNALS:
    void statusChanged(int init, int firm, int proj);
    void progressChanged(int percent);
    // Bytes of the running transfer: told as each transfer starts, before its status, and then as
    // it goes, so that its first report already carries its own total.
    void transferProgress(quint32 done, quint32 total);
    void finished(int exitCode);
    // A reason beyond the status texts: a refused image, a read-back that could not be stored.
    void problem(const QString &text);

private:
    const UpdateRequest m_args;
    const AutoSettings m_settings;
    std::unique_ptr<Tarm_SER> m_link;
    QTimer *m_tAuto;
    std::function<void()> m_afterLink;
    bool m_running = false;
    bool m_cancelled = false;
    int m_initStatus = 0, m_firmwareStatus = 0, m_projectStatus = 0;
    int m_firmwareAtStart = 0, m_projectAtStart = 0;
    QElapsedTimer m_listening; // since the first transfer started; invalid before
    bool m_silent = false;     // no first answer: the transfer is being stopped
    qint64 m_firmwareSize = 0, m_projectSize = 0;
    QString m_readback;
    QString m_problem;

    // A memory range copied into a file: the read-config or a backup.
    struct Copy {
        boot::MemRange range{};
        QString target;
        QString what; // names the memory in the log and the reasons
        int *status = nullptr;
        int statusAfter = 0; // the phase's status once its copy is stored
        QByteArray *held = nullptr; // an audit's: kept here, not stored in a file
    };
    QList<Copy> m_copies;
    std::unique_ptr<QTemporaryFile> m_copyFile; // what the link fills before the target is written whole
    bool m_copyFailed = false;
    QByteArray m_heldConfiguration;
    QByteArray m_heldFirmware;
    void planCopies();
    void startCopy();
    void afterCopyRead();
    void copyFailed(const QString &text);

    void Show_Status();
    void tellBytes();
    void tell(const QString &text);
    void note(const QString &text);
    bool imageRefused(const QString &what, const QString &path, const boot::MemRange &range, int &status,
                      qint64 *size);
    bool startWrite(const QString &path, const boot::MemRange &range, qint64 checkedSize, int &status,
                    qint64 *size);
    bool startReadback(const std::function<QString(const QString &)> &nameFor, const boot::MemRange &range,
                       qint64 size, int &status);
    int judgeReadback(const QString &source);
    void After(int ms, void (AutoSequence::*step)());
    void waitLink(void (AutoSequence::*step)());
    void T_AutoTimer();
    void End();

    void afterInit(bool opened);
    int shownStatus(int status, int atStart) const;
    void checkFirstAnswer();
    void deviceNotFound();

    // One of the two phases: what it writes, where, whether it reads back, and what follows.
    struct Phase {
        bool write = false;
        bool readBack = false;
        QString image;
        boot::MemRange range{};
        QString name; // names the phase in the log
        StatusText (*statusText)(int) = nullptr;
        QString imageWhat; // names the image when it is refused
        QString blocksOf;  // names it when the device did not take all of it
        std::function<QString(const QString &stamp)> readbackName;
        bool progressFromZero = false;
        int *status = nullptr;
        qint64 *size = nullptr;
        void (AutoSequence::*done)() = nullptr;
    };
    Phase m_phase;
    Phase firmwarePlan();
    void startFirmwarePhase();
    Phase projectPlan();
    void startPhase(Phase phase);
    void afterPhaseWrite();
    void phaseReadback();
    void afterPhaseRead();
    void phaseDone();
    void firmwareDone();
    void firmwareDonePause();
    void projectDone();
    void resetAndEnd();
};

} // namespace ser48260
