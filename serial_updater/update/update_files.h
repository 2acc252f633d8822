#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace ser48260 {

// Local date and time as year, month, day, hour, minute, second and millisecond in decimal without
// leading zeros, joined: 7 May 2014 9:03:05.045 gives "20145793545".
QString Time_Stamp(const QDateTime &t);

// "USB<stamp>.b79" beside the firmware image, or in tempFolder when that folder takes no new file.
QString Firmware_Readback_Name(const QString &firmwareFile, const QString &stamp,
                               const std::function<bool(const QString &)> &folderWritable,
                               const QString &tempFolder);
// Project folder + "ParGen_<stamp>.b79", joined as given like the image's own name.
QString Project_Readback_Name(const QString &projectFolder, const QString &stamp);

// True when a new file can be created in the folder (tried, not judged by permission bits).
bool Folder_Takes_Files(const QString &folder);

// Compares the read-back with the source over the source's length; a byte missing from the
// read-back counts as different. The read-back is deleted in every outcome.
bool Compare_Files(const QString &source, const QString &readback);

// Position of the progress bar: (Cur - Start) / (End - Start) x 100, 0 when either difference is
// 0, at most 100.
int Progress_Percent(quint32 start, quint32 end, quint32 cur);

} // namespace ser48260
