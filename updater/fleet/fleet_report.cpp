#include "updater/fleet/fleet_report.h"

#include "updater/sequence/status_texts.h"
#include "updater/sequence/update_files.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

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
        *why = QStringLiteral("Cannot write %1: not a regular file").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!ser48260::folderTakesFiles(info.absolutePath())) {
        *why = QStringLiteral("Cannot write %1: its folder takes no new file").arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_path = path;
    return true;
}

bool FleetReport::commit(const QList<DeviceOutcome> &outcomes, QString *why) {
    if (m_path.isEmpty()) {
        *why = QStringLiteral("the report was never opened");
        return false;
    }
    const QString path = std::exchange(m_path, QString());
    return writeWholeFile(path, reportCsv(outcomes), why);
}

void FleetReport::discard() {
    m_path.clear();
}

} // namespace tcp48260
