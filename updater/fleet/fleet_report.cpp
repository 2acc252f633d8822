#include "updater/fleet/fleet_report.h"

#include "updater/sequence/status_texts.h"

#include <QDir>
#include <QFileInfo>

namespace tcp48260 {

namespace {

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
    if (info.exists() && !info.isFile()) {
        *why = QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly)) {
        *why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), m_file.errorString());
        return false;
    }
    return true;
}

bool FleetReport::commit(const QList<DeviceOutcome> &outcomes, QString *why) {
    const QByteArray csv = reportCsv(outcomes);
    if (m_file.write(csv) != csv.size() || !m_file.commit()) {
        *why =
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        m_file.cancelWriting();
        return false;
    }
    return true;
}

void FleetReport::discard() {
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit(); // after cancelWriting only drops the temporary file
    }
}

} // namespace tcp48260
