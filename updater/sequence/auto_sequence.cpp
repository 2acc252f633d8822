#include "updater/sequence/auto_sequence.h"

#include "updater/link/port_init_wait.h"
#include "updater/sequence/status_texts.h"
#include "updater/sequence/update_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace ser48260 {

using namespace phase_status;

Auto_Sequence::Auto_Sequence(const Update_Args &args, const Auto_Settings &settings, QObject *parent)
    : QObject(parent), m_args(args), m_settings(settings), m_tAuto(new QTimer(this)) {
    Make_Link = [](const QString &port, const Link_Settings &ls) {
        return std::make_unique<Tarm_SER>(port, ls);
    };
    Now = [] { return QDateTime::currentDateTime(); };
    Folder_Writable = Folder_Takes_Files;
    Temp_Folder = QDir::tempPath();
    m_tAuto->setObjectName(QStringLiteral("T_Auto"));
    m_tAuto->setInterval(m_settings.Poll_Ms);
    connect(m_tAuto, &QTimer::timeout, this, &Auto_Sequence::T_AutoTimer);
}

Auto_Sequence::~Auto_Sequence() {
    if (m_running)
        Cancel();
}

int Auto_Sequence::Exit_Code() const {
    if (m_cancelled)
        return exit_code::Closed;
    if (m_initStatus == init_status::Not_Found)
        return exit_code::Not_Found;
    if (m_firmwareStatus != Not_Used && m_firmwareStatus != Ok)
        return exit_code::Firmware_Failed;
    if (m_projectStatus != Not_Used && m_projectStatus != Ok)
        return exit_code::Project_Failed;
    return exit_code::Ok;
}

void Auto_Sequence::Show_Status() {
    Q_EMIT statusChanged(m_initStatus, m_firmwareStatus, m_projectStatus);
}

void Auto_Sequence::After(int ms, void (Auto_Sequence::*step)()) {
    QTimer::singleShot(ms, this, [this, step] {
        if (!m_cancelled)
            (this->*step)();
    });
}

// T_Auto follows the transfer until the link is idle, then the sequence goes on.
void Auto_Sequence::Wait_Link(void (Auto_Sequence::*step)()) {
    m_afterLink = [this, step] { (this->*step)(); };
    m_tAuto->start();
}

void Auto_Sequence::T_AutoTimer() {
    Q_EMIT progressChanged(Progress_Percent(m_link->Start_Addr, m_link->End_Addr, m_link->Cur_Addr));
    if (m_link->State != 0 || m_link->Last_Result == Tarm_SER::Running)
        return;
    m_tAuto->stop();
    if (m_afterLink && !m_cancelled) {
        auto next = std::move(m_afterLink);
        m_afterLink = nullptr;
        next();
    }
}

void Auto_Sequence::Auto_Update() {
    if (m_running)
        return;
    m_running = true;
    m_initStatus = init_status::Waiting;
    m_firmwareStatus = m_args.Do_FW ? Waiting : Not_Used;
    m_projectStatus = m_args.Do_PW ? Waiting : Not_Used;
    Show_Status();
    m_link.reset(); // a port is held by one link at a time
    m_link = Make_Link(m_args.Port_Arg, m_settings.Link);
    waitForPortInit(
        this, m_settings.Init_Wait_Ms, m_settings.Open_Wait_Ms,
        [this] { return m_cancelled ? nullptr : m_link.get(); }, [this](bool opened) { After_Init(opened); });
}

void Auto_Sequence::After_Init(bool opened) {
    if (!opened) {
        m_initStatus = init_status::Not_Found;
        const QString why = m_link->Open_Error();
        Tell(QStringLiteral("The port %1 could not be opened%2")
                 .arg(m_args.Port_Arg, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        Show_Status();
        End();
        return;
    }
    m_initStatus = init_status::Ok;
    Show_Status();
    After(m_settings.Pause_Ms, &Auto_Sequence::startFirmwarePhase);
}

void Auto_Sequence::Tell(const QString &text) {
    m_problem = m_problem.isEmpty() ? text : m_problem + QLatin1Char('\n') + text;
    Q_EMIT problem(text);
}

// Looks at the image before anything of it is sent; a refused one sets the phase's status.
bool Auto_Sequence::Image_Refused(const QString &what, const QString &path, const boot::Mem_Range &range,
                                  int &status, qint64 *size) {
    const Image_Check check = Check_Image(path, range, false, size);
    if (check == Image_Check::Fits)
        return false;
    status = check == Image_Check::Missing ? File_Missing : Error;
    Tell(Image_Problem(what, path, range, check, *size));
    Show_Status();
    return true;
}

bool Auto_Sequence::Start_Write(const QString &path, const boot::Mem_Range &range, qint64 checkedSize,
                                int &status, qint64 *size) {
    m_link->File_Name = path;
    const int r = m_link->Write_Prog_Mem(range, size);
    if (r == Tarm_SER::Too_Large || (r == Tarm_SER::Started && *size != checkedSize)) {
        // Changed since it was looked at: stop before a block of it lands where it should not.
        if (r == Tarm_SER::Started)
            m_link->Cancel_Transfer();
        status = Error;
        Tell(QStringLiteral("%1 changed while it was being written").arg(QDir::toNativeSeparators(path)));
        Show_Status();
        return false;
    }
    if (r != Tarm_SER::Started) {
        status = Error;
        Tell(QStringLiteral("%1 could not be opened for writing to the device")
                 .arg(QDir::toNativeSeparators(path)));
        Show_Status();
        return false;
    }
    status = Writing;
    Show_Status();
    return true;
}

// The read-back file is taken exclusively before the link fills it, so no other updater shares it.
bool Auto_Sequence::Start_Readback(const std::function<QString(const QString &)> &nameFor,
                                   const boot::Mem_Range &range, qint64 size, int &status) {
    Q_EMIT progressChanged(0);
    QString why;
    m_readback = Create_Readback(nameFor, Now(), &why);
    if (m_readback.isEmpty()) {
        status = Error;
        Tell(QStringLiteral("The read-back cannot be stored: %1").arg(why));
        Show_Status();
        return false;
    }
    m_link->File_Name = m_readback;
    if (m_link->Read_Prog_Mem(range, quint32(size)) != Tarm_SER::Started) {
        QFile::remove(std::exchange(m_readback, QString()));
        status = Error;
        Tell(QStringLiteral("The read-back could not be started"));
        Show_Status();
        return false;
    }
    status = Reading;
    Show_Status();
    return true;
}

// "Error After Read" only for a complete read-back that differs: one that could not be stored, or
// that the device did not finish, says nothing about the device's memory.
int Auto_Sequence::Judge_Readback(const QString &source) {
    const QString readback = std::exchange(m_readback, QString());
    const qint64 stored = QFileInfo(readback).size();
    const qint64 read = qint64(m_link->Block_Count.load()) * boot::Block_Size;
    if (stored < read) {
        QFile::remove(readback);
        Tell(QStringLiteral("The read-back could not be stored in %1 (%2 of %3 bytes; is the disk full?)")
                 .arg(QDir::toNativeSeparators(readback))
                 .arg(stored)
                 .arg(read));
        return Error;
    }
    if (m_link->Last_Result != Tarm_SER::Done) {
        QFile::remove(readback);
        Tell(QStringLiteral("The device did not finish the read-back"));
        return Error;
    }
    QString why;
    if (Compare_Files(source, readback, &why))
        return Ok;
    if (!why.isEmpty()) {
        Tell(QStringLiteral("The read-back could not be compared: %1").arg(why));
        return Error;
    }
    Tell(QStringLiteral("The device's memory differs from %1").arg(QDir::toNativeSeparators(source)));
    return Error_After_Read;
}

// The firmware and the configuration image go the same way: check, write, read back when asked,
// compare; they differ in what they name and in what follows.
Auto_Sequence::Phase Auto_Sequence::firmwarePlan() {
    Phase phase;
    phase.write = m_args.Do_FW;
    phase.readBack = m_args.Do_FR;
    phase.image = m_args.Firmware_File;
    phase.range = boot::Firmware_Range;
    phase.imageWhat = QStringLiteral("Firmware image");
    phase.blocksOf = QStringLiteral("the firmware");
    phase.readbackName = [this](const QString &stamp) {
        return Firmware_Readback_Name(m_args.Firmware_File, stamp, Folder_Writable, Temp_Folder);
    };
    phase.status = &m_firmwareStatus;
    phase.size = &m_firmwareSize;
    phase.done = &Auto_Sequence::Firmware_Done;
    return phase;
}

Auto_Sequence::Phase Auto_Sequence::projectPlan() {
    Phase phase;
    phase.write = m_args.Do_PW;
    phase.readBack = m_args.Do_PR;
    phase.image = m_args.Project_File();
    phase.range = boot::Project_Range;
    phase.imageWhat = QStringLiteral("Configuration image");
    phase.blocksOf = QStringLiteral("the configuration image");
    phase.readbackName = [this](const QString &stamp) {
        return Project_Readback_Name(m_args.Project_Folder, stamp);
    };
    phase.progressFromZero = true; // the bar would still show the firmware's transfer
    phase.status = &m_projectStatus;
    phase.size = &m_projectSize;
    phase.done = &Auto_Sequence::Project_Done;
    return phase;
}

void Auto_Sequence::startFirmwarePhase() {
    startPhase(firmwarePlan());
}

void Auto_Sequence::startPhase(Phase phase) {
    m_phase = std::move(phase);
    if (!m_phase.write) {
        phaseDone();
        return;
    }
    if (m_phase.progressFromZero)
        Q_EMIT progressChanged(0);
    qint64 checked = 0;
    if (Image_Refused(m_phase.imageWhat, m_phase.image, m_phase.range, *m_phase.status, &checked) ||
        !Start_Write(m_phase.image, m_phase.range, checked, *m_phase.status, m_phase.size)) {
        phaseDone();
        return;
    }
    Wait_Link(&Auto_Sequence::afterPhaseWrite);
}

void Auto_Sequence::afterPhaseWrite() {
    // A write the link gave up on is no success, read back or not.
    if (m_link->Last_Result != Tarm_SER::Done) {
        *m_phase.status = Error;
        Tell(QStringLiteral("The device did not acknowledge every block of %1").arg(m_phase.blocksOf));
        Show_Status();
        phaseDone();
        return;
    }
    After(m_settings.Pause_Ms, &Auto_Sequence::phaseReadback);
}

void Auto_Sequence::phaseReadback() {
    if (!m_phase.readBack) {
        *m_phase.status = Ok;
        Show_Status();
        phaseDone();
        return;
    }
    if (!Start_Readback(m_phase.readbackName, m_phase.range, *m_phase.size, *m_phase.status)) {
        phaseDone();
        return;
    }
    Wait_Link(&Auto_Sequence::afterPhaseRead);
}

void Auto_Sequence::afterPhaseRead() {
    *m_phase.status = Judge_Readback(m_phase.image);
    Show_Status();
    phaseDone();
}

void Auto_Sequence::phaseDone() {
    (this->*m_phase.done)();
}

void Auto_Sequence::Firmware_Done() {
    After(m_settings.Pause_Ms, &Auto_Sequence::Firmware_Done_Pause);
}

void Auto_Sequence::Firmware_Done_Pause() {
    if (m_firmwareStatus != Ok && m_firmwareStatus != Not_Used) {
        After(m_settings.Pause_Ms, &Auto_Sequence::Reset_And_End);
        return;
    }
    startPhase(projectPlan());
}

void Auto_Sequence::Project_Done() {
    if (m_projectStatus == Ok || m_projectStatus == File_Missing) {
        After(m_settings.Pause_Ms, &Auto_Sequence::Reset_And_End);
        return;
    }
    End();
}

void Auto_Sequence::Reset_And_End() {
    m_link->Reset_Link();
    End();
}

void Auto_Sequence::End() {
    m_running = false;
    Q_EMIT finished(Exit_Code());
}

void Auto_Sequence::Cancel() {
    if (!m_running)
        return;
    m_cancelled = true;
    m_running = false;
    m_tAuto->stop();
    m_afterLink = nullptr;
    if (m_link)
        m_link->Cancel_Transfer();
    m_link.reset(); // the thread ends and the transfer file is closed before we touch it
    if (!m_readback.isEmpty())
        QFile::remove(m_readback);
    m_readback.clear();
    Q_EMIT finished(Exit_Code());
}

} // namespace ser48260
