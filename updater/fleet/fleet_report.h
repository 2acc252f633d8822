#pragma once

#include <QJsonObject>
#include <QString>

namespace tcp48260 {

// The --report file, looked at before anything is sent (so a folder that takes no file is a usage
// error, not a surprise at the end) and put in place whole, or not at all, at the end. Nothing of
// it lies on the disk while the fleet runs, so a run that is killed leaves no temporary file.
class FleetReport {
public:
    // Refuses a path that exists and is no regular file: a FIFO or a device is never replaced.
    bool open(const QString &path, QString *why);
    // Writes the report's document, as JSON when the path ends in ".json", else as CSV. False,
    // the old file left as it was, when not every byte reached the disk; `why` names the file and
    // the system's reason.
    bool commit(const QJsonObject &document, QString *why);
    // Leaves whatever was at the path untouched.
    void discard();

private:
    QString m_path;
};

} // namespace tcp48260
