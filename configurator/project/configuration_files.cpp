/*
 * Loads the files of one configuration into a single object and recognises folders that hold one.
 * Reading a folder builds the paths from the default names, passes them to the path-based read,
 * and then deals with what an interrupted run left behind. Reading by paths leaves the bin folder
 * alone.
 */
#include "project/configuration_files.h"

#include "common/file_set_writer.h"

#include <QDir>
#include <QFileInfo>

ConfigurationFiles ConfigurationFiles::read(const QString &dir) {
    const QDir d(dir);
    const ConfigurationFiles names;
    ConfigurationFiles f =
        read(d.filePath(names.parGenName), d.filePath(names.rpdoName), d.filePath(names.tpdoName));
    const QString bin = d.filePath(QStringLiteral("bin"));
    f.hasBinFolder = QFileInfo(bin).isDir();
    // A reason for failure lands in f, where the check turns it into an error.
    FileSetWriter::finishInterrupted(bin, &f.unfinishedImages);
    // A recovery cut off before it gave the folder its name left it beside.
    const QFileInfo self(QDir::cleanPath(d.absolutePath()));
    // For a folder "plant" this removes ".plant.sw-new" beside it. cleanPath resolves "." and ".."
    // first, so that fileName is the folder's real name.
    QDir(self.absoluteDir().filePath(QLatin1Char('.') + self.fileName() + QStringLiteral(".sw-new")))
        .removeRecursively();
    return f;
}

ConfigurationFiles ConfigurationFiles::read(const QString &parGenPath, const QString &rpdoPath,
                                            const QString &tpdoPath) {
    ConfigurationFiles f;
    f.parGenPath = parGenPath;
    f.rpdoPath = rpdoPath;
    f.tpdoPath = tpdoPath;
    f.rpdo = readRpdoFile(rpdoPath);
    f.tpdo = readTpdoFile(tpdoPath);
    f.parGen = readParGen(parGenPath);
    return f;
}

bool ConfigurationFiles::isConfigurationFolder(const QString &dir) {
    const QDir d(dir);
    const ConfigurationFiles names;
    // One hit is enough, so an incomplete configuration counts too.
    for (const QString &name : {names.parGenName, names.rpdoName, names.tpdoName, QStringLiteral("bin")})
        if (QFileInfo::exists(d.filePath(name)))
            return true;
    return false;
}

QStringList ConfigurationFiles::configurationsIn(const QString &dir) {
    QStringList found;
    const QDir d(dir);
    for (const QString &name : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (isConfigurationFolder(d.filePath(name)))
            found << name;
    return found;
}
