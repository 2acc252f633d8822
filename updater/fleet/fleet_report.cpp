/*
 * Turns device outcomes into CSV text and writes it through a file writer that either commits or
 * cancels. After open() comes one commit() or discard(), and a commit that fails discards by
 * itself.
 */
#include "updater/fleet/fleet_report.h"

#include "updater/sequence/status_texts.h"

#include <QDir>
#include <QFileInfo>

namespace tcp48260 {

namespace {

// Quotes a field only when a comma, quote or line break would split it, and doubles the quotes
// inside: a,"b" becomes "a,""b""".
QByteArray csvField(const QString &text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        bytes = '"' + bytes.replace('"', "\"\"") + '"';
    return bytes;
}

} // namespace

QByteArray reportCsv(const QList<DeviceOutcome> &outcomes) {
    QByteArray csv = "device,init,firmware,project,exit code,seconds,retries\r\n";
    for (const DeviceOutcome &o : outcomes) {
        if (o.exitCode < 0)
            continue;
        csv += csvField(o.device.name()) + ',' + csvField(ser48260::initStatusText(o.init).text) + ',' +
               csvField(ser48260::firmStatusText(o.firmware).text) + ',' +
               csvField(ser48260::projStatusText(o.project).text) + ',' + QByteArray::number(o.exitCode) +
               ',' + QByteArray::number(o.seconds, 'f', 1) + ',' + QByteArray::number(o.retries) + "\r\n";
    }
    return csv;
}

bool FleetReport::open(const QString &path, QString *why) {
    const QFileInfo info(path);
    // A path where nothing exists yet passes.
    if (info.exists() && !info.isFile()) {
        *why = QStringLiteral("Cannot write %1: not a regular file").arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_file = std::make_unique<WholeFileWriter>(path);
    if (!m_file->open()) {
        *why = m_file->error();
        m_file.reset();
        return false;
    }
    return true;
}

// The chain stops at the first failure, so a file that was not fully written is not committed. The
// reason is read before discard() destroys the writer that holds it.
bool FleetReport::commit(const QList<DeviceOutcome> &outcomes, QString *why) {
    if (m_file && m_file->write(reportCsv(outcomes)) && m_file->commit())
        return true;
    *why = m_file ? m_file->error() : QStringLiteral("the report was never opened");
    discard();
    return false;
}

void FleetReport::discard() {
    if (m_file)
        m_file->cancel();
    m_file.reset();
}

} // namespace tcp48260
