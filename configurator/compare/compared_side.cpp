/*
 * Turns a path into a ComparedSide, the form in which folders and device images are compared.
 * readComparedSide sends a folder to readFolder, which takes the values from its files, and an
 * image file to comparedSideOfImage, which decodes the bytes through the recovery. asImageHolds
 * links the two ways: it builds a folder into image bytes and decodes them again, so the folder
 * loses what the image would lose. On failure they give nothing and put the reason into `why`,
 * which must not be null.
 */
#include "compare/compared_side.h"

#include "image/configuration_image.h"
#include "image/device_param_image.h"
#include "image/image_recovery.h"

#include <QDir>
#include <QFileInfo>

#include <tuple>

namespace {

std::nullopt_t refuse(QString *why, const QString &path, const QString &reason) {
    *why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return std::nullopt;
}

ComparedSide ofRecovered(const QString &path, const RecoveredConfiguration &r) {
    ComparedSide side;
    side.path = path;
    side.image = r.images.value(0);
    side.hasParGen = r.hasParGen;
    side.parGen = r.parGen;
    side.rpdo = r.rpdo;
    side.tpdo = r.tpdo;
    return side;
}

// The recovery numbers the images it was given; here there is one.
QString reasons(const QStringList &errors) {
    // The prefix "image 1: " is nine characters, so "image 1: too short" becomes "too short".
    QStringList lines = errors;
    for (QString &line : lines)
        if (line.startsWith(QLatin1String("image 1: ")))
            line = line.mid(9);
    return lines.join(QStringLiteral("; "));
}

std::optional<ComparedSide> readFolder(const QString &path, QString *why) {
    const ConfigurationFiles files = ConfigurationFiles::read(path);
    // A file that failed to read is named before the folder check, so one broken file is reported
    // as itself and not as a folder of the wrong kind. A missing file does not stop here.
    for (const auto &[state, error, name] :
         {std::tuple{files.parGen.state, files.parGen.error, files.parGenName},
          std::tuple{files.rpdo.state, files.rpdo.error, files.rpdoName},
          std::tuple{files.tpdo.state, files.tpdo.error, files.tpdoName}})
        if (state == ProjectXml::State::Failed)
            return refuse(why, QDir(path).filePath(name), error);
    if (!ConfigurationFiles::isConfigurationFolder(path)) {
        const QStringList inside = ConfigurationFiles::configurationsIn(path);
        return refuse(
            why, path,
            inside.isEmpty()
                ? QStringLiteral("not a configuration folder (no %1, %2, %3 or bin folder)")
                      .arg(files.parGenName, files.rpdoName, files.tpdoName)
                : QStringLiteral("holds configurations, not one: %1").arg(inside.join(QStringLiteral(", "))));
    }
    ComparedSide side;
    side.path = path;
    side.files = files;
    side.hasParGen = files.parGen.state != ProjectXml::State::Missing;
    // An element the file does not give takes its default, so leaving it out and writing the
    // default compare as equal.
    for (int i = 0; i < ParGen::Count; ++i)
        side.parGen.set(ParGen::Index(i), files.parGen.values.valueOrDefault(ParGen::Index(i)));
    side.rpdo = files.rpdo.rows;
    side.tpdo = files.tpdo.rows;
    return side;
}

} // namespace

QString ComparedSide::kindName() const {
    return image ? DeviceProfiles::imageFileName(*image) : QStringLiteral("folder");
}

std::optional<ComparedSide> readComparedSide(const QString &path, QString *why) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return refuse(why, path, QStringLiteral("no such file or folder"));
    if (info.isDir())
        return readFolder(path, why);
    // Made just for its file names. One XML file of a folder is refused here, before its bytes are
    // tried as an image.
    const ConfigurationFiles names;
    if (QStringList{names.parGenName, names.rpdoName, names.tpdoName}.contains(info.fileName()))
        return refuse(why, path, QStringLiteral("a file of a configuration folder: give the folder"));
    QString unreadable;
    const std::optional<QByteArray> bytes = readImageFile(path, &unreadable);
    // The text from readImageFile is passed on as it stands, without the path that refuse() puts
    // in front.
    if (!bytes) {
        *why = unreadable;
        return std::nullopt;
    }
    return comparedSideOfImage(path, *bytes, why);
}

std::optional<ComparedSide> comparedSideOfImage(const QString &path, const QByteArray &bytes, QString *why) {
    QStringList errors;
    const auto configuration = readConfigurationImages({bytes}, &errors);
    if (!configuration)
        return refuse(why, path, QStringLiteral("not a configuration image: %1").arg(reasons(errors)));
    return ofRecovered(path, *configuration);
}

std::optional<ComparedSide> asImageHolds(const ComparedSide &folder, DeviceProfiles::Image image,
                                         QString *why) {
    QByteArray bytes;
    if (image == DeviceProfiles::Image::Configuration) {
        // Create_Bank can refuse the folder and is handed `why` for that. The other builder gives
        // bytes without a verdict, so a bad result shows only when the recovery reads them below.
        if (!Create_Bank(folder.files, bytes, why))
            return std::nullopt;
    } else {
        bytes = DeviceParamImage().Create_Bank2(folder.files);
    }
    QStringList errors;
    const auto configuration = readConfigurationImages({bytes}, &errors);
    if (!configuration) {
        *why = reasons(errors);
        return std::nullopt;
    }
    ComparedSide side = ofRecovered(folder.path, *configuration);
    // The result still stands for the folder: without an image kind, kindName() says "folder", and
    // the files stay those it was built from. Device_Type is copied back over the value the
    // recovery gave.
    side.image.reset();
    side.files = folder.files;
    side.parGen.set(ParGen::Device_Type, folder.parGen.value(ParGen::Device_Type));
    return side;
}
