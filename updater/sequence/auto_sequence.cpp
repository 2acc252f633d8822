#include "updater/sequence/auto_sequence.h"

#include "updater/sequence/status_texts.h"
#include "updater/sequence/update_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace ser48260 {

using namespace phase_status;

Auto_Sequence::Auto_Sequence(const Update_Args &args, const Auto_Settings &settings, QObject *parent)
    : QObject(parent), args_(args), s_(settings), tAuto_(new QTimer(this)) {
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
    if (running_)
        Cancel();
}

int Auto_Sequence::Exit_Code() const {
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
    QTimer::singleShot(ms, this, [this, step] {
        if (!cancelled_)
            (this->*step)();
    });
}

// T_Auto follows the transfer until the link is idle, then the sequence goes on.
void Auto_Sequence::Wait_Link(void (Auto_Sequence::*step)()) {
    afterLink_ = [this, step] { (this->*step)(); };
    tAuto_->start();
}

void Auto_Sequence::T_AutoTimer() {
    Q_EMIT progressChanged(Progress_Percent(link_->Start_Addr, link_->End_Addr, link_->Cur_Addr));
    if (link_->State != 0 || link_->Last_Result == Tarm_SER::Running)
        return;
    tAuto_->stop();
    if (afterLink_ && !cancelled_) {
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
        const QString why = link_->Open_Error();
        Tell(QStringLiteral("The port %1 could not be opened%2")
                 .arg(args_.Port_Arg, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        Show_Status();
        End();
        return;
    }
    i_ = init_status::Ok;
    Show_Status();
    After(s_.Pause_Ms, &Auto_Sequence::Firmware_Phase);
}

void Auto_Sequence::Tell(const QString &text) {
    problem_ = problem_.isEmpty() ? text : problem_ + QLatin1Char('\n') + text;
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
    link_->File_Name = path;
    const int r = link_->Write_Prog_Mem(range, size);
    if (r == Tarm_SER::Too_Large || (r == Tarm_SER::Started && *size != checkedSize)) {
        // Changed since it was looked at: stop before a block of it lands where it should not.
        if (r == Tarm_SER::Started)
            link_->Cancel_Transfer();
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
    readback_ = Create_Readback(nameFor, Now(), &why);
    if (readback_.isEmpty()) {
        status = Error;
        Tell(QStringLiteral("The read-back cannot be stored: %1").arg(why));
        Show_Status();
        return false;
    }
    link_->File_Name = readback_;
    if (link_->Read_Prog_Mem(range, quint32(size)) != Tarm_SER::Started) {
        QFile::remove(std::exchange(readback_, QString()));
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
    const QString readback = std::exchange(readback_, QString());
    const qint64 stored = QFileInfo(readback).size();
    const qint64 read = qint64(link_->Block_Count.load()) * boot::Block_Size;
    if (stored < read) {
        QFile::remove(readback);
        Tell(QStringLiteral("The read-back could not be stored in %1 (%2 of %3 bytes; is the disk full?)")
                 .arg(QDir::toNativeSeparators(readback))
                 .arg(stored)
                 .arg(read));
        return Error;
    }
    if (link_->Last_Result != Tarm_SER::Done) {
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

void Auto_Sequence::Firmware_Phase() {
    if (!args_.Do_FW) {
        Firmware_Done();
        return;
    }
    qint64 checked = 0;
    if (Image_Refused(QStringLiteral("Firmware image"), args_.Firmware_File, boot::Firmware_Range, f_,
                      &checked) ||
        !Start_Write(args_.Firmware_File, boot::Firmware_Range, checked, f_, &fwSize_)) {
        Firmware_Done();
        return;
    }
    Wait_Link(&Auto_Sequence::After_Firmware_Write);
}

void Auto_Sequence::After_Firmware_Write() {
    // A write the link gave up on is no success, read back or not.
    if (link_->Last_Result != Tarm_SER::Done) {
        f_ = Error;
        Tell(QStringLiteral("The device did not acknowledge every block of the firmware"));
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
    const auto nameFor = [this](const QString &stamp) {
        return Firmware_Readback_Name(args_.Firmware_File, stamp, Folder_Writable, Temp_Folder);
    };
    if (!Start_Readback(nameFor, boot::Firmware_Range, fwSize_, f_)) {
        Firmware_Done();
        return;
    }
    Wait_Link(&Auto_Sequence::After_Firmware_Read);
}

void Auto_Sequence::After_Firmware_Read() {
    f_ = Judge_Readback(args_.Firmware_File);
    Show_Status();
    Firmware_Done();
}

void Auto_Sequence::Firmware_Done() {
    After(s_.Pause_Ms, &Auto_Sequence::Firmware_Done_Pause);
}

void Auto_Sequence::Firmware_Done_Pause() {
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
    qint64 checked = 0;
    if (Image_Refused(QStringLiteral("Configuration image"), image, boot::Project_Range, p_, &checked) ||
        !Start_Write(image, boot::Project_Range, checked, p_, &projSize_)) {
        Project_Done();
        return;
    }
    Wait_Link(&Auto_Sequence::After_Project_Write);
}

void Auto_Sequence::After_Project_Write() {
    if (link_->Last_Result != Tarm_SER::Done) {
        p_ = Error;
        Tell(QStringLiteral("The device did not acknowledge every block of the configuration image"));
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
    const auto nameFor = [this](const QString &stamp) {
        return Project_Readback_Name(args_.Project_Folder, stamp);
    };
    if (!Start_Readback(nameFor, boot::Project_Range, projSize_, p_)) {
        Project_Done();
        return;
    }
    Wait_Link(&Auto_Sequence::After_Project_Read);
}

void Auto_Sequence::After_Project_Read() {
    p_ = Judge_Readback(args_.Project_File());
    Show_Status();
    Project_Done();
}

void Auto_Sequence::Project_Done() {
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
    running_ = false;
    Q_EMIT finished(Exit_Code());
}

void Auto_Sequence::Cancel() {
    if (!running_)
        return;
    cancelled_ = true;
    running_ = false;
    tAuto_->stop();
    afterLink_ = nullptr;
    if (link_)
        link_->Cancel_Transfer();
    link_.reset(); // the thread ends and the transfer file is closed before we touch it
    if (!readback_.isEmpty())
        QFile::remove(readback_);
    readback_.clear();
    Q_EMIT finished(Exit_Code());
}

} // namespace ser48260
