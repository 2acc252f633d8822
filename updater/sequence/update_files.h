#pragma once

#include "boot_protocol/boot_protocol.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace ser48260 {

// Local date and time as year, month, day, hour, minute, second and millisecond in decimal without
// leading zeros, joined: 7 May 2014 9:03:05.045 gives "20145793545".
QString timeStamp(const QDateTime &t);

// "USB<stamp>.b79" beside the firmware image, or in tempFolder when that folder takes no new file.
QString firmwareReadbackName(const QString &firmwareFile, const QString &stamp,
                             const std::function<bool(const QString &)> &folderWritable,
                             const QString &tempFolder);
// Project folder + "ParGen_<stamp>.b79", joined as given like the image's own name, or in
// tempFolder when the project folder takes no new file.
QString projectReadbackName(const QString &projectFolder, const QString &stamp,
                            const std::function<bool(const QString &)> &folderWritable,
                            const QString &tempFolder);

// True when a new file can be created in the folder (tried, not judged by permission bits).
bool folderTakesFiles(const QString &folder);

// Creates the read-back file, empty and exclusively, under nameFor(stamp) with the stamp of t, or
// of t + 1 ms, t + 2 ms ... when that name is taken, so two updaters never share one. Within one
// program each name in a folder comes after the last one it took there, so the devices of a fleet
// that start their read-backs at one moment do not each walk the names of all the others.
// nameFor is asked once; the other names tried put their stamp in the place of its stamp. Returns
// the path, or empty with the reason in why.
QString createReadback(const std::function<QString(const QString &stamp)> &nameFor, const QDateTime &t,
                       QString *why);

// Whether an image file can go into a memory range.
enum class ImageCheck {
    Fits,
    Missing,   // no name, no such file, a folder, or not a regular file
    Empty,     // nothing to write
    PastRange, // longer than the range (the automatic sequence keeps to its ranges)
    PastMemory, // would run past the last address the frames can carry
    Unfinished  // its folder holds a change of its files, half made, that cannot be completed
};
// Looks at the image before anything is sent, after completing a change of its folder that an
// earlier run left half made (bank.bin with bank2.bin); size gets its length. pastRangeAllowed lets an
// image run on past its range's end, as the manual panel may.
ImageCheck checkImage(const QString &path, const boot::MemRange &range, bool pastRangeAllowed,
                      qint64 *size = nullptr);
// The reason for a check other than Fits, naming the image as "what" (for example "Firmware image").
QString imageProblem(const QString &what, const QString &path, const boot::MemRange &range, ImageCheck check,
                     qint64 size);

// Where memory read back first differs from the image, over the image's length only (what lies
// past it is not the image's), or -1 when it holds the image; a byte missing from the read-back
// differs where the read-back ends.
qint64 firstDifference(const QByteArray &image, const QByteArray &readback);

// Compares the read-back with the source by firstDifference; a byte missing from the
// read-back counts as different. The read-back is deleted in every outcome. When a file cannot
// be opened, which tells nothing about the device, why gets the reason. firstDifference, when
// given, gets the offset of the first byte that differs, or -1.
bool Compare_Files(const QString &source, const QString &readback, QString *why = nullptr,
                   qint64 *firstDifference = nullptr);

// Position of the progress bar: (Cur - Start) / (End - Start) x 100, 0 when either difference is
// 0, at most 100.
int progressPercent(quint32 start, quint32 end, quint32 cur);

} // namespace ser48260
