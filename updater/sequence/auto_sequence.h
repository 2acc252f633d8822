#pragma once

#include "updater/cmdline/update_args.h"
#include "updater/link/tarm_ser.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace ser48260 {

struct Auto_Settings {
    int Init_Wait_Ms = 1200;  // wait after creating the link before looking at the port
    int Open_Wait_Ms = 10000; // longest extra wait for a port that is still opening
    int Pause_Ms = 500;       // pauses between the steps
    int Poll_Ms = 100;        // T_Auto: how often a running transfer is looked at
    Link_Settings Link;
};

// Exit codes of a program that ran the sequence.
namespace exit_code {
constexpr int Ok = 0, Not_Found = 1, Firmware_Failed = 2, Project_Failed = 3, Nothing_Asked = 4, Closed = 5;
}

// The automatic update: opens the port, writes the firmware and the configuration image, reads
// each back when asked and compares. Runs on the caller's event loop, with or without a window.
class Auto_Sequence : public QObject {
    Q_OBJECT
public:
    using Link_Factory = std::function<std::unique_ptr<Tarm_SER>(const QString &port, const Link_Settings &)>;

    Auto_Sequence(const Update_Args &args, const Auto_Settings &settings = {}, QObject *parent = nullptr);
    ~Auto_Sequence() override;

    // Seams for tests: the link, the clock, the folder check and the temporary folder.
    Link_Factory Make_Link;
    std::function<QDateTime()> Now;
    std::function<bool(const QString &)> Folder_Writable;
    QString Temp_Folder;

    // Starts the sequence; it runs once.
    void Auto_Update();
    // Ends a running sequence at once: the transfer is cancelled, its read-back removed.
    void Cancel();

    bool Running() const { return m_running; }
    int Init_Status() const { return m_initStatus; }
    int Firm_Status() const { return m_firmwareStatus; }
    int Proj_Status() const { return m_projectStatus; }
    int Exit_Code() const;
    // Why the sequence did not end well, in words; empty while nothing went wrong.
    QString Problem() const { return m_problem; }
    Tarm_SER *Link() const { return m_link.get(); }
    QTimer *T_Auto() const { return m_tAuto; }

Q_SIGNALS:
    void statusChanged(int init, int firm, int proj);
    void progressChanged(int percent);
    void finished(int exitCode);
    // A reason beyond the status texts: a refused image, a read-back that could not be stored.
    void problem(const QString &text);

private:
    const Update_Args m_args;
    const Auto_Settings m_settings;
    std::unique_ptr<Tarm_SER> m_link;
    QTimer *m_tAuto;
    std::function<void()> m_afterLink;
    bool m_running = false;
    bool m_cancelled = false;
    int m_initStatus = 0, m_firmwareStatus = 0, m_projectStatus = 0;
    qint64 m_firmwareSize = 0, m_projectSize = 0;
    QString m_readback;
    QString m_problem;

    void Show_Status();
    void Tell(const QString &text);
    bool Image_Refused(const QString &what, const QString &path, const boot::Mem_Range &range, int &status,
                       qint64 *size);
    bool Start_Write(const QString &path, const boot::Mem_Range &range, qint64 checkedSize, int &status,
                     qint64 *size);
    bool Start_Readback(const std::function<QString(const QString &)> &nameFor, const boot::Mem_Range &range,
                        qint64 size, int &status);
    int Judge_Readback(const QString &source);
    void After(int ms, void (Auto_Sequence::*step)());
    void Wait_Link(void (Auto_Sequence::*step)());
    void T_AutoTimer();
    void End();

    void After_Init(bool opened);

    // One of the two phases: what it writes, where, whether it reads back, and what follows.
    struct Phase {
        bool write = false;
        bool readBack = false;
        QString image;
        boot::Mem_Range range{};
        QString imageWhat; // names the image when it is refused
        QString blocksOf;  // names it when the device did not take all of it
        std::function<QString(const QString &stamp)> readbackName;
        bool progressFromZero = false;
        int *status = nullptr;
        qint64 *size = nullptr;
        void (Auto_Sequence::*done)() = nullptr;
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
    void Firmware_Done();
    void Firmware_Done_Pause();
    void Project_Done();
    void Reset_And_End();
};

} // namespace ser48260
