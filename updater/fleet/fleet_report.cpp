/*
 * Holds the report's path between a check before the run and a single write after it.
 */
#include "updater/fleet/fleet_report.h"

#include "common/whole_file.h"
#include "updater/fleet/fleet_document.h"
#include "updater/sequence/result_envelope.h"
#include "updater/sequence/update_files.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace tcp48260 {

bool FleetReport::open(const QString &path, QString *why) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *why = QStringLiteral("Cannot write %1: not a regular file").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // A path that does not exist yet passes the test above, so the folder has to show that it
    // takes new files.
    if (!ser48260::folderTakesFiles(info.absolutePath())) {
        *why = QStringLiteral("Cannot write %1: its folder takes no new file").arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_path = path;
    return true;
}

bool FleetReport::commit(const QJsonObject &document, QString *why) {
    if (m_path.isEmpty()) {
        *why = QStringLiteral("the report was never opened");
        return false;
    }
    // The path is forgotten even if the write fails, so a second commit() is refused until open()
    // succeeds again.
    const QString path = std::exchange(m_path, QString());
    // Letter case is ignored: run.JSON gives JSON, while run.txt or a name without a suffix gives
    // CSV.
    const bool json = path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
    return writeWholeFile(path, json ? ser48260::resultJson(document) : reportCsv(document), why);
}

void FleetReport::discard() {
    m_path.clear();
}

} // namespace tcp48260
