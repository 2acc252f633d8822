/*
 * Builds the two device images and replaces them in the bin folder. Create_Bin makes both from one
 * set of project files, and Save_Bin writes both as one set. The path helpers derive each location
 * from Project_Dir, so the two steps share no state but the ImageBuffers the caller passes between
 * them.
 */
#include "image/image_builder.h"

#include "common/file_set_writer.h"
#include "common/whole_file.h"
#include "image/configuration_image.h"
#include "image/device_param_image.h"
#include "lang/check_texts.h"

#include <QDir>
#include <QFileInfo>

bool Create_Bin(const AppState &state, ImageBuffers &images, QString *error) {
    return Create_Bin(ConfigurationFiles::read(state.File_ParGen, state.File_RPDO, state.File_TPDO), images,
                      error);
}

bool Create_Bin(const ConfigurationFiles &project, ImageBuffers &images, QString *error) {
    return Create_Bin(project, images, error, builtInCheckTexts().build);
}

bool Create_Bin(const ConfigurationFiles &project, ImageBuffers &images, QString *error,
                const ImageBuildTexts &texts) {
    // Built aside and copied over at the end, so images never holds one new and one old buffer.
    // Only Create_Bank can fail; Create_Bank2 uses fallbacks instead.
    ImageBuffers built;
    if (!Create_Bank(project, built.Bank_Buf, error, texts))
        return false;
    DeviceParamImage bank2;
    built.Bank2_Buf = bank2.Create_Bank2(project);
    images = built;
    return true;
}

QString binDir(const AppState &state) {
    return QDir(state.Project_Dir).filePath(QStringLiteral("bin"));
}

QString bankPath(const AppState &state) {
    return QDir(binDir(state)).filePath(QStringLiteral("bank.bin"));
}

QString bank2Path(const AppState &state) {
    return QDir(binDir(state)).filePath(QStringLiteral("bank2.bin"));
}

bool Save_Bin(const AppState &state, const ImageBuffers &buffers, QString *error) {
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // With an empty Project_Dir the bin path would be relative, and the images would land in
    // whatever folder the program runs in.
    if (state.Project_Dir.isEmpty())
        return fail(QStringLiteral("Cannot write the images: no configuration is active"));
    if (!QFileInfo(binDir(state)).isDir())
        return fail(
            QStringLiteral("Cannot write %1: the folder %2 does not exist")
                .arg(QDir::toNativeSeparators(bankPath(state)), QDir::toNativeSeparators(binDir(state))));

    // The device must never get a new bank.bin beside an old bank2.bin, or the reverse.
    FileSetWriter images(binDir(state));
    images.add(QStringLiteral("bank.bin"), buffers.Bank_Buf);
    images.add(QStringLiteral("bank2.bin"), buffers.Bank2_Buf);
    // fail returns false, so this line both stores the writer's reason and gives the result.
    return images.commit() || fail(images.error());
}
