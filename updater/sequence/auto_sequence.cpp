/*
 * Runs an update as a chain of short steps on the event loop: open the port, make the copies if
 * some are planned, then take the firmware and the project image through the same check, write,
 * read-back and comparison. After() puts a pause before a step, and waitLink() polls the link
 * until a transfer has settled and then calls the next step. The phase in progress lives in
 * m_phase, whose pointers lead to the status and size members of its own image. A run finishes
 * through End(), or through Cancel(), which also drops the link and the unfinished files; both
 * emit finished with the exit code.
 */
#include "updater/sequence/auto_sequence.h"

#include "updater/link/port_init_wait.h"
#include "updater/sequence/link_factory.h"
#include "updater/sequence/status_texts.h"
#include "updater/sequence/update_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace ser48260 {

using namespace phase_status;

AutoSequence::AutoSequence(const UpdateRequest &args, const AutoSettings &settings, QObject *parent)
    : QObject(parent), m_args(args), m_settings(settings), m_tAuto(new QTimer(this)) {
    makeLink = linkFactoryFor(m_args.endpoint);
    now = [] { return QDateTime::currentDateTime(); };
    folderWritable = folderTakesFiles;
    tempFolder = QDir::tempPath();
    m_tAuto->setObjectName(QStringLiteral("T_Auto"));
    m_tAuto->setInterval(m_settings.pollMs);
    connect(m_tAuto, &QTimer::timeout, this, &AutoSequence::T_AutoTimer);
}

// Destroying a sequence in mid-run counts as a cancellation, so finished is still emitted, with
// exit_code::Closed.
AutoSequence::~AutoSequence() {
    if (m_running)
        Cancel();
}

// The first match wins, so the order is the ranking. When the firmware fails in an update, the
// project phase never starts and its status stays Waiting, which would also count as a failure
// here; testing the firmware first makes the result firmwareFailed.
int AutoSequence::exitCode() const {
    if (m_cancelled)
        return exit_code::Closed;
    if (m_initStatus == init_status::NotFound)
        return exit_code::NotFound;
    // Nothing was written, whichever memory could not be copied.
    if (m_copyFailed)
        return exit_code::projectFailed;
    if (m_firmwareStatus != notUsed && m_firmwareStatus != Ok)
        return exit_code::firmwareFailed;
    if (m_projectStatus != notUsed && m_projectStatus != Ok)
        return exit_code::projectFailed;
    return exit_code::Ok;
}

void AutoSequence::Show_Status() {
    Q_EMIT statusChanged(Init_Status(), Firm_Status(), Proj_Status());
}

// End_Addr is the last address of the transfer, hence the + 1: start 0x100, end 0x1FF and current
// 0x180 give 128 of 256 bytes. The values are unsigned, so without the comparisons an address
// below the start would wrap to a huge count.
void AutoSequence::tellBytes() {
    const quint32 start = m_link->Start_Addr, end = m_link->End_Addr, current = m_link->Cur_Addr;
    Q_EMIT transferProgress(current >= start ? current - start : 0, end >= start ? end - start + 1 : 0);
}

// A single shot cannot be withdrawn, so a step may come due after Cancel() has destroyed the link;
// the test of m_cancelled keeps it from using a null m_link. With this as context, Qt drops the
// shot when the sequence itself is destroyed.
void AutoSequence::After(int ms, void (AutoSequence::*step)()) {
    QTimer::singleShot(ms, this, [this, step] {
        if (!m_cancelled)
            (this->*step)();
    });
}

// T_Auto follows the transfer until the link is idle, then the sequence goes on.
void AutoSequence::waitLink(void (AutoSequence::*step)()) {
    // There is one slot for the next step, so only one wait can be pending at a time.
    m_afterLink = [this, step] { (this->*step)(); };
    // Started by the first wait of the run and not restarted by later ones. End() takes an invalid
    // timer to mean that no transfer was ever waited for.
    if (!m_listening.isValid())
        m_listening.start();
    m_tAuto->start();
}

void AutoSequence::T_AutoTimer() {
    Q_EMIT progressChanged(progressPercent(m_link->Start_Addr, m_link->End_Addr, m_link->Cur_Addr));
    tellBytes();
    checkFirstAnswer();
    // Both conditions must hold before going on: the steps that follow judge the transfer by
    // lastResult, so an idle State is not enough while the result still reads Running.
    if (m_link->State != 0 || m_link->lastResult == Tarm_SER::Running)
        return;
    // Stopped before the next step is called, because that step may start the timer again through
    // waitLink().
    m_tAuto->stop();
    if (m_afterLink && !m_cancelled) {
        // The step is moved out and the slot cleared before the call. The step may store its own
        // successor in m_afterLink, and clearing afterwards would wipe that out and leave the
        // chain hanging.
        auto next = std::move(m_afterLink);
        m_afterLink = nullptr;
        next();
    }
}

void AutoSequence::Auto_Update() {
    // A second call during a run is ignored, so the link and the statuses of the current run are
    // not replaced under it.
    if (m_running)
        return;
    m_running = true;
    m_initStatus = init_status::Waiting;
    m_firmwareStatus = m_args.Do_FW ? Waiting : notUsed;
    m_projectStatus = m_args.Do_PW ? Waiting : notUsed;
    planCopies();
    // In a run that only reads, the statuses follow the memories to be read and replace what the
    // write flags gave above.
    if (m_args.readsOnly()) {
        m_projectStatus = m_args.readsConfiguration() ? Waiting : notUsed;
        m_firmwareStatus = m_args.readsFirmware() ? Waiting : notUsed;
        m_projectAtStart = m_projectStatus;
        const bool audit = m_args.mode() == UpdateRequest::Mode::Audit;
        if (m_args.readsFirmware())
            note(QStringLiteral("%1 of the firmware memory on %2 %3 %4")
                     .arg(audit ? QStringLiteral("Audit") : QStringLiteral("Read"), m_args.Port_Arg,
                          audit ? QStringLiteral("against") : QStringLiteral("into"),
                          QDir::toNativeSeparators(audit ? m_args.options.auditFirmware
                                                         : m_args.options.readFirmwareFile)));
        if (m_args.readsConfiguration())
            note(audit ? QStringLiteral("Audit of the configuration memory on %1 against %2")
                             .arg(m_args.Port_Arg, QDir::toNativeSeparators(m_args.projectFile()))
                       : QStringLiteral("Read of the configuration memory on %1 into %2")
                             .arg(m_args.Port_Arg, QDir::toNativeSeparators(m_args.options.readConfigFile)));
    } else {
        m_projectAtStart = m_projectStatus;
    }
    m_firmwareAtStart = m_firmwareStatus;
    Show_Status();
    if (!m_args.readsOnly())
        note(QStringLiteral("Automatic update on %1: firmware %2%3, project %4%5")
                 .arg(m_args.Port_Arg, m_args.Do_FW ? QStringLiteral("write") : QStringLiteral("no"),
                      m_args.Do_FR ? QStringLiteral(" and read back") : QString(),
                      m_args.Do_PW ? QStringLiteral("write") : QStringLiteral("no"),
                      m_args.Do_PR ? QStringLiteral(" and read back") : QString()));
    m_link.reset(); // a port is held by one link at a time
    m_link = makeLink(m_args.Port_Arg, m_settings.Link);
    // The observer is attached before the wait for the port begins, so it is already in place
    // while the port opens.
    if (m_link && account)
        m_link->setObserver(account);
    // The wait gets a function that looks the link up, not a pointer to keep, since Cancel()
    // destroys the link; from then on the function returns nullptr.
    waitForPortInit(
        this, m_settings.initWaitMs, m_settings.openWaitMs,
        [this] { return m_cancelled ? nullptr : m_link.get(); }, [this](bool opened) { afterInit(opened); });
}

void AutoSequence::afterInit(bool opened) {
    if (!opened) {
        // Set before End(), which would turn a status still at Waiting into Ok.
        m_initStatus = init_status::NotFound;
        const QString why = m_link->openError();
        tell(QStringLiteral("The %1 could not be opened%2")
                 .arg(m_args.deviceWords(), why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        Show_Status();
        End();
        return;
    }
    QString device = m_args.deviceWords();
    device[0] = device[0].toUpper();
    if (const QString remark = m_link->openRemark(); !remark.isEmpty())
        note(QStringLiteral("%1: %2").arg(device, remark));
    // An open port says nothing yet about the device, so m_initStatus stays at Waiting here.
    note(QStringLiteral("%1 opened; INIT waits for the device's first answer").arg(device));
    // Planned copies come before the firmware phase, so that the old contents are taken before a
    // write can replace them.
    After(m_settings.pauseMs,
          m_copies.isEmpty() ? &AutoSequence::startFirmwarePhase : &AutoSequence::startCopy);
}

// m_problem gathers the texts of the whole run, one to a line, while the signal carries just the
// new one.
void AutoSequence::tell(const QString &text) {
    m_problem = m_problem.isEmpty() ? text : m_problem + QLatin1Char('\n') + text;
    note(QStringLiteral("Problem: ") + text);
    Q_EMIT problem(text);
}

void AutoSequence::note(const QString &text) {
    if (account)
        account->write(text);
}

// Looks at the image before anything of it is sent; a refused one sets the phase's status.
bool AutoSequence::imageRefused(const QString &what, const QString &path, const boot::MemRange &range,
                                int &status, qint64 *size) {
    // The size found here goes back to the caller, which hands it to startWrite() to notice a file
    // that changes in between.
    const ImageCheck check = checkImage(path, range, false, size);
    if (check == ImageCheck::Fits)
        return false;
    // For the project image the two statuses lead to different ends: after fileMissing the link is
    // reset before the run ends, after Error the run ends at once.
    status = check == ImageCheck::Missing ? fileMissing : Error;
    tell(imageProblem(what, path, range, check, *size));
    Show_Status();
    return true;
}

// On true a transfer is under way and the caller must wait for the link. On false the status and
// the problem text are already set, and the caller only has to close the phase.
bool AutoSequence::startWrite(const QString &path, const boot::MemRange &range, qint64 checkedSize,
                              int &status, qint64 *size) {
    m_link->File_Name = path;
    const int r = m_link->Write_Prog_Mem(range, size);
    // A smaller file is stopped as well as a larger one: checked at 4096 bytes and started at
    // 2048, it no longer is the image that was looked at.
    if (r == Tarm_SER::tooLarge || (r == Tarm_SER::Started && *size != checkedSize)) {
        // Changed since it was looked at: stop before a block of it lands where it should not.
        if (r == Tarm_SER::Started)
            m_link->Cancel_Transfer();
        status = Error;
        tell(QStringLiteral("%1 changed while it was being written").arg(QDir::toNativeSeparators(path)));
        Show_Status();
        return false;
    }
    if (r != Tarm_SER::Started) {
        status = Error;
        tell(QStringLiteral("%1 could not be opened for writing to the device")
                 .arg(QDir::toNativeSeparators(path)));
        Show_Status();
        return false;
    }
    // Called once the write has started, so the listeners get the byte count of this transfer and
    // not that of the one before.
    tellBytes();
    status = Writing;
    Show_Status();
    return true;
}

// The read-back file is taken exclusively before the link fills it, so no other updater shares it.
bool AutoSequence::startReadback(const std::function<QString(const QString &)> &nameFor,
                                 const boot::MemRange &range, qint64 size, int &status) {
    Q_EMIT progressChanged(0);
    QString why;
    // Kept in a member so that Cancel() can delete the partly filled file.
    m_readback = createReadback(nameFor, now(), &why);
    if (m_readback.isEmpty()) {
        status = Error;
        tell(QStringLiteral("The read-back cannot be stored: %1").arg(why));
        Show_Status();
        return false;
    }
    // nameFor settles where the file goes; comparing its folder with the image's tells which of
    // the two messages is true.
    const QString home = QFileInfo(m_phase.image).absolutePath();
    if (QFileInfo(m_readback).absolutePath() == home)
        note(QStringLiteral("Read-back file %1 created").arg(QDir::toNativeSeparators(m_readback)));
    else
        note(QStringLiteral("Read-back file %1 created in the temporary folder: %2 takes no new files")
                 .arg(QDir::toNativeSeparators(m_readback), QDir::toNativeSeparators(home)));
    m_link->File_Name = m_readback;
    if (m_link->Read_Prog_Mem(range, quint32(size)) != Tarm_SER::Started) {
        // The file already exists, so it has to be removed here. The exchange empties m_readback
        // in the same step, and a later Cancel() has nothing left to delete.
        QFile::remove(std::exchange(m_readback, QString()));
        status = Error;
        tell(QStringLiteral("The read-back could not be started"));
        Show_Status();
        return false;
    }
    tellBytes();
    status = Reading;
    Show_Status();
    return true;
}

// "Error After Read" only for a complete read-back that differs: one that could not be stored, or
// that the device did not finish, says nothing about the device's memory.
int AutoSequence::judgeReadback(const QString &source) {
    // After a backup, a failed read-back says where what the device held before is kept.
    auto withBackup = [this](const QString &text) {
        return m_args.backupFolder.isEmpty()
                   ? text
                   : text + QStringLiteral("; the backup taken before the update is in %1")
                                .arg(QDir::toNativeSeparators(m_args.backupFolder));
    };
    // Emptying m_readback takes the file out of Cancel()'s reach, so the two failures below that
    // leave it incomplete delete it themselves.
    const QString readback = std::exchange(m_readback, QString());
    const qint64 stored = QFileInfo(readback).size();
    const qint64 read = qint64(m_link->Block_Count.load()) * boot::blockSize;
    // Tested before lastResult, so a short file is reported as a storage problem even when the
    // transfer did not finish either. After 3 blocks, at least 3 * boot::blockSize bytes have to
    // be in the file.
    if (stored < read) {
        QFile::remove(readback);
        tell(withBackup(QStringLiteral("The read-back could not be stored in %1 (%2 of %3 bytes; is the disk full?)")
                            .arg(QDir::toNativeSeparators(readback))
                            .arg(stored)
                            .arg(read)));
        return Error;
    }
    if (m_link->lastResult != Tarm_SER::Done) {
        QFile::remove(readback);
        tell(withBackup(QStringLiteral("The device did not finish the read-back")));
        return Error;
    }
    QString why;
    qint64 differs = -1;
    if (Compare_Files(source, readback, &why, &differs)) {
        note(QStringLiteral("Comparison: %1 equals the read-back (%2 bytes)")
                 .arg(QDir::toNativeSeparators(source))
                 .arg(QFileInfo(source).size()));
        return Ok;
    }
    // Compare_Files returned false, which has two meanings: a reason in why means that no
    // comparison took place, an empty one means that the contents differ from offset differs on.
    if (!why.isEmpty()) {
        tell(withBackup(QStringLiteral("The read-back could not be compared: %1").arg(why)));
        return Error;
    }
    note(QStringLiteral("Comparison: %1 differs from the read-back first at offset %2 (%3)")
             .arg(QDir::toNativeSeparators(source), hexAddress(quint32(differs)))
             .arg(differs));
    tell(withBackup(QStringLiteral("The device's memory differs from %1").arg(QDir::toNativeSeparators(source))));
    return errorAfterRead;
}

// The firmware and the configuration image go the same way: check, write, read back when asked,
// compare; they differ in what they name and in what follows.
AutoSequence::Phase AutoSequence::firmwarePlan() {
    Phase phase;
    phase.write = m_args.Do_FW;
    phase.readBack = m_args.Do_FR;
    phase.image = m_args.Firmware_File;
    phase.range = boot::firmwareRange;
    phase.name = QStringLiteral("Firmware");
    phase.statusText = firmStatusText;
    phase.imageWhat = QStringLiteral("Firmware image");
    phase.blocksOf = QStringLiteral("the firmware");
    // A function and not a finished name, because the time stamp is taken only when the read-back
    // starts, which may be long after the plan was made.
    phase.readbackName = [this](const QString &stamp) {
        return firmwareReadbackName(m_args.Firmware_File, stamp, folderWritable, tempFolder);
    };
    // The shared steps write through these pointers, so their results land directly in the members
    // that exitCode() and the status texts use.
    phase.status = &m_firmwareStatus;
    phase.size = &m_firmwareSize;
    phase.done = &AutoSequence::firmwareDone;
    return phase;
}

AutoSequence::Phase AutoSequence::projectPlan() {
    Phase phase;
    phase.write = m_args.Do_PW;
    phase.readBack = m_args.Do_PR;
    phase.image = m_args.projectFile();
    phase.range = boot::projectRange;
    phase.name = QStringLiteral("Project");
    phase.statusText = projStatusText;
    phase.imageWhat = QStringLiteral("Configuration image");
    phase.blocksOf = QStringLiteral("the configuration image");
    // The project's name is built from its folder, where the firmware's is built from the image
    // file itself.
    phase.readbackName = [this](const QString &stamp) {
        return projectReadbackName(m_args.Project_Folder, stamp, folderWritable, tempFolder);
    };
    phase.progressFromZero = true; // the bar would still show the firmware's transfer
    phase.status = &m_projectStatus;
    phase.size = &m_projectSize;
    // The done step is what links the phases: firmwareDone leads on to the project plan,
    // projectDone to the end of the run.
    phase.done = &AutoSequence::projectDone;
    return phase;
}

// After() takes only steps without arguments, so this one supplies the plan.
void AutoSequence::startFirmwarePhase() {
    startPhase(firmwarePlan());
}

void AutoSequence::startPhase(Phase phase) {
    m_phase = std::move(phase);
    // A phase that was not asked for still passes through phaseDone(), or the chain would stop
    // here. In an update its status is notUsed, which firmwareDonePause() accepts like Ok.
    if (!m_phase.write) {
        phaseDone();
        return;
    }
    note(QStringLiteral("%1 phase starts: %2").arg(m_phase.name, QDir::toNativeSeparators(m_phase.image)));
    if (m_phase.progressFromZero)
        Q_EMIT progressChanged(0);
    // The checked size travels from the first call to the second. For a refused image the || skips
    // startWrite(), so nothing of it is sent; either failure has set the status already.
    qint64 checked = 0;
    if (imageRefused(m_phase.imageWhat, m_phase.image, m_phase.range, *m_phase.status, &checked) ||
        !startWrite(m_phase.image, m_phase.range, checked, *m_phase.status, m_phase.size)) {
        phaseDone();
        return;
    }
    waitLink(&AutoSequence::afterPhaseWrite);
}

void AutoSequence::afterPhaseWrite() {
    // A write the link gave up on is no success, read back or not.
    if (m_link->lastResult != Tarm_SER::Done) {
        *m_phase.status = Error;
        tell(QStringLiteral("The device did not acknowledge every block of %1").arg(m_phase.blocksOf));
        Show_Status();
        phaseDone();
        return;
    }
    After(m_settings.pauseMs, &AutoSequence::phaseReadback);
}

void AutoSequence::phaseReadback() {
    if (!m_phase.readBack) {
        *m_phase.status = Ok;
        Show_Status();
        phaseDone();
        return;
    }
    // Reads back as many bytes as the write reported through m_phase.size, not the whole range, so
    // the result can be compared with the image.
    if (!startReadback(m_phase.readbackName, m_phase.range, *m_phase.size, *m_phase.status)) {
        phaseDone();
        return;
    }
    waitLink(&AutoSequence::afterPhaseRead);
}

void AutoSequence::afterPhaseRead() {
    *m_phase.status = judgeReadback(m_phase.image);
    Show_Status();
    phaseDone();
}

// Unless the run is cancelled, every way out of a phase ends here, success or failure, and the
// status must be final by then because the done step decides by it.
void AutoSequence::phaseDone() {
    if (m_phase.write)
        note(QStringLiteral("%1 phase ends: %2").arg(m_phase.name, m_phase.statusText(*m_phase.status).text));
    else
        note(QStringLiteral("%1 phase not asked").arg(m_phase.name));
    // A killed run keeps its account up to here.
    if (account)
        account->flush();
    (this->*m_phase.done)();
}

void AutoSequence::firmwareDone() {
    After(m_settings.pauseMs, &AutoSequence::firmwareDonePause);
}

// A failed firmware write keeps the project from being started. The reset then comes after two
// pauses, this step's own and the one before it: with pauseMs at 500, one second after the phase
// ended.
void AutoSequence::firmwareDonePause() {
    if (m_firmwareStatus != Ok && m_firmwareStatus != notUsed) {
        After(m_settings.pauseMs, &AutoSequence::resetAndEnd);
        return;
    }
    startPhase(projectPlan());
}

void AutoSequence::projectDone() {
    // Only these two statuses lead to a link reset; with any other, notUsed among them, the run
    // ends at once.
    if (m_projectStatus == Ok || m_projectStatus == fileMissing) {
        After(m_settings.pauseMs, &AutoSequence::resetAndEnd);
        return;
    }
    End();
}

void AutoSequence::resetAndEnd() {
    m_link->Reset_Link();
    End();
}

void AutoSequence::End() {
    // Cleared before finished is emitted, so a listener may call Auto_Update() again without being
    // turned away.
    m_running = false;
    // Nothing was asked of the device (an image refused before its first block): the port is all
    // there was to find.
    if (m_initStatus == init_status::Waiting && !m_listening.isValid()) {
        // The port is known to be open at this point, since afterInit() sets NotFound when it is
        // not.
        m_initStatus = init_status::Ok;
        Show_Status();
    }
    if (m_args.readsOnly())
        note(QStringLiteral("Read ends: INIT : %1  FIRMWARE : %2  PROJECT : %3  (exit code %4)")
                 .arg(initStatusText(m_initStatus).text, firmStatusText(m_firmwareStatus).text,
                      projStatusText(m_projectStatus).text)
                 .arg(exitCode()));
    else
        note(QStringLiteral("Automatic update ends: INIT : %1  FIRMWARE : %2  PROJECT : %3  (exit code %4)")
                 .arg(initStatusText(m_initStatus).text, firmStatusText(m_firmwareStatus).text,
                      projStatusText(m_projectStatus).text)
                 .arg(exitCode()));
    if (account)
        account->flush();
    Q_EMIT finished(exitCode());
}

void AutoSequence::Cancel() {
    if (!m_running)
        return;
    // Set first, because pending After() steps, the port wait and exitCode() all go by it; from
    // here on the exit code is Closed, whatever the phases had reached.
    m_cancelled = true;
    m_running = false;
    m_tAuto->stop();
    m_afterLink = nullptr;
    if (m_link)
        m_link->Cancel_Transfer();
    m_link.reset(); // the thread ends and the transfer file is closed before we touch it
    // The name is set only between creating the read-back and judging it, so a file found here is
    // unfinished.
    if (!m_readback.isEmpty())
        QFile::remove(m_readback);
    m_readback.clear();
    m_copyFile.reset();
    note(QStringLiteral("Automatic update cancelled (exit code %1)").arg(exitCode()));
    if (account)
        account->flush();
    Q_EMIT finished(exitCode());
}

} // namespace ser48260
