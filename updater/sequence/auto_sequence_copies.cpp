#include "updater/sequence/auto_sequence.h"

#include "common/whole_file.h"

#include <QDir>
#include <QFile>

// The memory copies of the sequence: --read-config's and --read-firmware's, an audit's reads, and
// the backup taken before anything is written. Each range is read into a temporary file and stored whole, or the run ends.
namespace ser48260 {

using namespace phase_status;

void AutoSequence::planCopies() {
    m_copies.clear();
    // An audit keeps what it read; --read-config and --read-firmware store it.
    if (m_args.readsOnly()) {
        const bool audit = m_args.mode() == UpdateRequest::Mode::Audit;
        if (m_args.readsFirmware())
            m_copies.append({boot::firmwareRange, m_args.options.readFirmwareFile, QStringLiteral("firmware memory"),
                             &m_firmwareStatus, Ok, audit ? &m_heldFirmware : nullptr});
        if (m_args.readsConfiguration())
            m_copies.append({boot::projectRange, m_args.options.readConfigFile,
                             QStringLiteral("configuration memory"), &m_projectStatus, Ok,
                             audit ? &m_heldConfiguration : nullptr});
        return;
    }
    if (m_args.backupFolder.isEmpty())
        return;
    const QDir folder(m_args.backupFolder);
    m_copies.append({boot::projectRange, folder.filePath(QLatin1String(configBackupName)),
                     QStringLiteral("configuration memory"), &m_projectStatus, m_projectStatus});
    if (m_args.Do_FW)
        m_copies.append({boot::firmwareRange, folder.filePath(QLatin1String(firmwareBackupName)),
                         QStringLiteral("firmware memory"), &m_firmwareStatus, m_firmwareStatus});
}

// The link fills a temporary file; the target is written whole from it only once every block
// came, so a read cut short leaves no file that looks like a copy.
void AutoSequence::startCopy() {
    if (m_copies.isEmpty()) {
        if (m_args.readsOnly())
            End();
        else
            startFirmwarePhase();
        return;
    }
    const Copy &copy = m_copies.first();
    if (!m_args.backupFolder.isEmpty() && !QDir().mkpath(m_args.backupFolder)) {
        copyFailed(QStringLiteral("The backup folder %1 cannot be made")
                       .arg(QDir::toNativeSeparators(m_args.backupFolder)));
        return;
    }
    m_copyFile =
        std::make_unique<QTemporaryFile>(QDir(tempFolder).filePath(QStringLiteral("sw48260_copy_XXXXXX")));
    if (!m_copyFile->open()) {
        copyFailed(
            QStringLiteral("No room to read the %1 into: %2").arg(copy.what, m_copyFile->errorString()));
        return;
    }
    m_copyFile->close(); // the link opens it by name on its own thread
    m_readback = m_copyFile->fileName();
    Q_EMIT progressChanged(0);
    note(copy.held ? QStringLiteral("Read of the %1 %2 to %3 starts")
                                     .arg(copy.what, hexAddress(copy.range.start), hexAddress(copy.range.end))
                               : QStringLiteral("Copy of the %1 %2 to %3 into %4 starts")
                                     .arg(copy.what, hexAddress(copy.range.start), hexAddress(copy.range.end),
                                          QDir::toNativeSeparators(copy.target)));
    m_link->File_Name = m_readback;
    if (m_link->Read_Prog_Mem(copy.range, 0) != Tarm_SER::Started) {
        copyFailed(QStringLiteral("The read of the %1 could not be started").arg(copy.what));
        return;
    }
    tellBytes();
    *copy.status = Reading;
    Show_Status();
    waitLink(&AutoSequence::afterCopyRead);
}

void AutoSequence::afterCopyRead() {
    const Copy &copy = m_copies.first();
    if (m_link->lastResult != Tarm_SER::Done) {
        copyFailed(QStringLiteral("The device did not give back all of the %1").arg(copy.what));
        return;
    }
    QFile read(m_readback);
    const QByteArray bytes = read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    read.close();
    if (bytes.size() != qint64(copy.range.bytes())) {
        copyFailed(QStringLiteral("The %1 could not be kept (%2 of %3 bytes; is the disk full?)")
                       .arg(copy.what)
                       .arg(bytes.size())
                       .arg(copy.range.bytes()));
        return;
    }
    QString why;
    if (copy.held) {
        *copy.held = bytes;
    } else if (!writeWholeFile(copy.target, bytes, &why)) {
        copyFailed(QStringLiteral("The %1 could not be stored: %2").arg(copy.what, why));
        return;
    }
    m_copyFile.reset();
    m_readback.clear();
    if (copy.held)
        note(QStringLiteral("The %1 was read (%2 bytes)").arg(copy.what).arg(bytes.size()));
    else
        note(QStringLiteral("Copy of the %1 stored in %2 (%3 bytes)")
                 .arg(copy.what, QDir::toNativeSeparators(copy.target))
                 .arg(bytes.size()));
    *copy.status = copy.statusAfter;
    Show_Status();
    m_copies.removeFirst();
    After(m_settings.pauseMs, &AutoSequence::startCopy);
}

// Before anything is written: the device is left as it was, and no phase starts.
void AutoSequence::copyFailed(const QString &text) {
    m_copyFile.reset();
    m_readback.clear();
    m_copyFailed = true;
    *m_copies.first().status = Error;
    m_copies.clear();
    tell(m_args.backupFolder.isEmpty() ? text : text + QStringLiteral("; nothing was written to the device"));
    Show_Status();
    End();
}

} // namespace ser48260
