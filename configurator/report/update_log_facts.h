#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The last automatic update an updater's --log tells of.
struct UpdateLogFacts {
    enum class ReadBack { NotAsked, Matched, Failed };
    struct Phase {
        QString name;    // "INIT", "FIRMWARE", "PROJECT"
        QString verdict; // in the updater's words: "OK", "Error After Read", "Not Used" ...
        ReadBack readBack = ReadBack::NotAsked;
        QString comparison; // the log's comparison line, when there is one
    };

    QString program; // "TCP_48260_Update 2.102"
    QString device;  // "IP address 192.168.0.5 (TCP port 2007)", "Port /dev/ttyUSB0"
    QDateTime started, ended;
    Phase init, firmware, project;
    std::optional<int> exitCode; // none: the log stops before the run's end
    QStringList problems;
    QString projectImage;         // as the updater was given it
    qint64 projectImageSize = -1; // as the updater opened it, -1 when not told

    bool endedWell() const { return exitCode == 0; }
};

// The facts of the log's last automatic update, or nothing with why: not a log of ours, or a log
// of no update.
std::optional<UpdateLogFacts> readUpdateLog(const QByteArray &bytes, QString *why);

// Whether the image the log's project phase wrote belongs to the configuration named name, whose
// image of that name the build makes size bytes long (-1: not built); false with why.
bool logFitsConfiguration(const UpdateLogFacts &log, const QString &name, const QString &imageName,
                          qint64 imageSize, QString *why);
