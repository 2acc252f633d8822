/*
 * Runs one device update over a single link as a chain of timed steps: open the port, write the
 * firmware and optionally read it back, do the same for the project, then end with an exit code.
 * Each step records its outcome in i_, f_ or p_, emits the statuses and hands over through After,
 * for a pause, or Wait_Link, for a transfer, so the event loop must keep running. A failed
 * firmware phase ends the run before the project phase starts. The run finishes through End, or
 * through Cancel, which sets cancelled_ so that steps still pending do nothing.
 */
#include "auto_sequence.h"

#include "status_texts.h"
#include "update_files.h"

#include <QDir>
#include <QFile>

namespace ser48260 {

using namespace phase_status;

Auto_Sequence::Auto_Sequence(const Update_Args &args, const Auto_Settings &settings, QObject *parent)
    : QObject(parent), args_(args), s_(settings), tAuto_(new QTimer(this)) {
    // The link factory, clock, folder check and temp folder are defaults that a caller may replace
    // before Auto_Update uses them.
    Make_Link = [](const QString &port, const Link_Settings &ls) {
        return std::make_unique<Tarm_SER>(port, ls);
    };
    Now = [] { return QDateTime::currentDateTime(); };
    Folder_Writable = Folder_Takes_Files;
    Temp_Folder = QDir::tempPath();
    tAuto_->setObjectName(QStringLiteral("T_Auto"));
    tAuto_->setInterval(s_.Poll_Ms);
    connect(tAuto_, &QTimer::timeout, this, &Auto_Sequence::T_AutoTimer);
}

Auto_Sequence::~Auto_Sequence() {
    // Destruction in mid-run takes the cancel path, so a partly written read-back file is removed
    // and finished is still emitted.
    if (running_)
        Cancel();
}

int Auto_Sequence::Exit_Code() const {
    // The order decides which code wins: cancellation, then a missing device, then firmware, then
    // project. A firmware failure leaves p_ at Waiting, which would also count as a project
    // failure, so f_ has to be tested first.
    if (cancelled_)
        return exit_code::Closed;
    if (i_ == init_status::Not_Found)
        return exit_code::Not_Found;
    if (f_ != Not_Used && f_ != Ok)
        return exit_code::Firmware_Failed;
    if (p_ != Not_Used && p_ != Ok)
        return exit_code::Project_Failed;
    return exit_code::Ok;
}

void Auto_Sequence::Show_Status() {
    Q_EMIT statusChanged(i_, f_, p_);
}

void Auto_Sequence::After(int ms, void (Auto_Sequence::*step)()) {
    // With this as context the shot is dropped when the object dies. While the object lives,
    // Cancel does not stop the shot, so the cancelled_ test is what keeps the step from using a
    // link that is gone.
    QTimer::singleShot(ms, this, [this, step] {
        if (!cancelled_)
            (this->*step)();
    });
}

// T_Auto follows the transfer until the link is idle, then the sequence goes on.
void Auto_Sequence::Wait_Link(void (Auto_Sequence::*step)()) {
    // There is room for one waiting step, so a second call before the link is idle would replace
    // the first.
    afterLink_ = [this, step] { (this->*step)(); };
    tAuto_->start();
}

void Auto_Sequence::T_AutoTimer() {
    // link_ is set whenever this fires: the timer starts only after a link was made, and Cancel
    // stops it before dropping the link.
    Q_EMIT progressChanged(Progress_Percent(link_->Start_Addr, link_->End_Addr, link_->Cur_Addr));
    // The transfer is over only when State is 0 and Last_Result has also left Running; until then
    // the next tick looks again.
    if (link_->State != 0 || link_->Last_Result == Tarm_SER::Running)
        return;
    tAuto_->stop();
    if (afterLink_ && !cancelled_) {
        // The step is moved out and the slot cleared before the call, so a step that calls
        // Wait_Link itself can store its successor without having it wiped on return.
        auto next = std::move(afterLink_);
        afterLink_ = nullptr;
        next();
    }
}

void Auto_Sequence::Auto_Update() {
    if (running_)
        return;
    running_ = true;
    i_ = init_status::Waiting;
    f_ = args_.Do_FW ? Waiting : Not_Used;
    p_ = args_.Do_PW ? Waiting : Not_Used;
    Show_Status();
    link_.reset(); // a port is held by one link at a time
    link_ = Make_Link(args_.Port_Arg, s_.Link);
    After(s_.Init_Wait_Ms, &Auto_Sequence::After_Init);
}

void Auto_Sequence::After_Init() {
    link_->Wait_Opened(s_.Open_Wait_Ms);
    if (link_->Port_Open != 1) {
        i_ = init_status::Not_Found;
        Show_Status();
        // Ends without Reset_Link, because the port never opened.
        End();
        return;
    }
    i_ = init_status::Ok;
    Show_Status();
    After(s_.Pause_Ms, &Auto_Sequence::Firmware_Phase);
}

void Auto_Sequence::Firmware_Phase() {
    if (!args_.Do_FW) {
        Firmware_Done();
        return;
    }
    if (!QFileInfo::exists(args_.Firmware_File) || QFileInfo(args_.Firmware_File).isDir()) {
        f_ = File_Missing;
        Show_Status();
        Firmware_Done();
        return;
    }
    link_->File_Name = args_.Firmware_File;
    // fwSize_ is handed over by address here, and Firmware_Readback later uses it as the length to
    // read.
    if (link_->Write_Prog_Mem(boot::Firmware_Range, &fwSize_) != Tarm_SER::Started) {
        f_ = Error;
        Show_Status();
        Firmware_Done();
        return;
    }
    f_ = Writing;
    Show_Status();
    Wait_Link(&Auto_Sequence::After_Firmware_Write);
}

void Auto_Sequence::After_Firmware_Write() {
    // A write the link gave up on is no success, read back or not.
    if (link_->Last_Result != Tarm_SER::Done) {
        f_ = Error;
        Show_Status();
        Firmware_Done();
        return;
    }
    After(s_.Pause_Ms, &Auto_Sequence::Firmware_Readback);
}

void Auto_Sequence::Firmware_Readback() {
    if (!args_.Do_FR) {
        f_ = Ok;
        Show_Status();
        Firmware_Done();
        return;
    }
    Q_EMIT progressChanged(0);
    readback_ = Firmware_Readback_Name(args_.Firmware_File, Time_Stamp(Now()), Folder_Writable, Temp_Folder);
    link_->File_Name = readback_;
    // A read that does not start still goes through Wait_Link. After_Firmware_Read then finds f_
    // at Error instead of Reading, deletes whatever read-back exists and reports Error_After_Read.
    f_ = link_->Read_Prog_Mem(boot::Firmware_Range, quint32(fwSize_)) == Tarm_SER::Started ? Reading : Error;
    Show_Status();
    Wait_Link(&Auto_Sequence::After_Firmware_Read);
}

void Auto_Sequence::After_Firmware_Read() {
    const bool readOk = f_ == Reading && link_->Last_Result == Tarm_SER::Done;
    // Called even when the read failed, because Compare_Files also deletes the read-back; skipping
    // it would leave the file behind.
    const bool same = Compare_Files(args_.Firmware_File, readback_);
    readback_.clear();
    f_ = readOk && same ? Ok : Error_After_Read;
    Show_Status();
    Firmware_Done();
}

void Auto_Sequence::Firmware_Done() {
    After(s_.Pause_Ms, &Auto_Sequence::Firmware_Done_Pause);
}

void Auto_Sequence::Firmware_Done_Pause() {
    // On a firmware failure the project is not touched and p_ keeps the value set at the start,
    // Waiting or Not_Used.
    if (f_ != Ok && f_ != Not_Used) {
        After(s_.Pause_Ms, &Auto_Sequence::Reset_And_End);
        return;
    }
    Project_Phase();
}

void Auto_Sequence::Project_Phase() {
    if (!args_.Do_PW) {
        Project_Done();
        return;
    }
    Q_EMIT progressChanged(0);
    const QString image = args_.Project_File();
    if (!QFileInfo::exists(image) || QFileInfo(image).isDir()) {
        p_ = File_Missing;
        Show_Status();
        Project_Done();
        return;
    }
    link_->File_Name = image;
    if (link_->Write_Prog_Mem(boot::Project_Range, &projSize_) != Tarm_SER::Started) {
        p_ = Error;
        Show_Status();
        Project_Done();
        return;
    }
    p_ = Writing;
    Show_Status();
    Wait_Link(&Auto_Sequence::After_Project_Write);
}

void Auto_Sequence::After_Project_Write() {
    if (link_->Last_Result != Tarm_SER::Done) {
        p_ = Error;
        Show_Status();
        Project_Done();
        return;
    }
    After(s_.Pause_Ms, &Auto_Sequence::Project_Readback);
}

void Auto_Sequence::Project_Readback() {
    if (!args_.Do_PR) {
        p_ = Ok;
        Show_Status();
        Project_Done();
        return;
    }
    Q_EMIT progressChanged(0);
    // Unlike the firmware read-back, this one has no fallback to the temp folder.
    readback_ = Project_Readback_Name(args_.Project_Folder, Time_Stamp(Now()));
    link_->File_Name = readback_;
    p_ = link_->Read_Prog_Mem(boot::Project_Range, quint32(projSize_)) == Tarm_SER::Started ? Reading : Error;
    Show_Status();
    Wait_Link(&Auto_Sequence::After_Project_Read);
}

void Auto_Sequence::After_Project_Read() {
    const bool readOk = p_ == Reading && link_->Last_Result == Tarm_SER::Done;
    const bool same = Compare_Files(args_.Project_File(), readback_);
    readback_.clear();
    p_ = readOk && same ? Ok : Error_After_Read;
    Show_Status();
    Project_Done();
}

void Auto_Sequence::Project_Done() {
    // The link is reset only for Ok and File_Missing; Error, Error_After_Read and Not_Used go
    // straight to End.
    if (p_ == Ok || p_ == File_Missing) {
        After(s_.Pause_Ms, &Auto_Sequence::Reset_And_End);
        return;
    }
    End();
}

void Auto_Sequence::Reset_And_End() {
    link_->Reset_Link();
    End();
}

void Auto_Sequence::End() {
    // Cleared before the signal, so a slot that calls Cancel from finished has no effect.
    running_ = false;
    Q_EMIT finished(Exit_Code());
}

void Auto_Sequence::Cancel() {
    if (!running_)
        return;
    // Set first, so pending After shots are ignored and Exit_Code returns Closed whatever the
    // statuses say.
    cancelled_ = true;
    running_ = false;
    tAuto_->stop();
    afterLink_ = nullptr;
    if (link_)
        link_->Cancel_Transfer();
    link_.reset(); // the thread ends and the transfer file is closed before we touch it
    // readback_ holds a name only from the start of a read-back until its comparison, so a file
    // found here belongs to an interrupted read.
    if (!readback_.isEmpty())
        QFile::remove(readback_);
    readback_.clear();
    Q_EMIT finished(Exit_Code());
}

} // namespace ser48260
