#include "image/image_builder.h"

#include "common/whole_file.h"
#include "image/configuration_image.h"
#include "image/device_param_image.h"
#include "image/project_snapshot.h"

#include <QDir>
#include <QFileInfo>

bool Create_Bin(const AppState &state, ImageBuffers &images, QString *error) {
    const ProjectSnapshot project = ProjectSnapshot::read(state);
    ImageBuffers built;
    if (!Create_Bank(project, built.Bank_Buf, error))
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

bool Save_Bin(const AppState &state, const ImageBuffers &images, QString *error) {
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (state.Project_Dir.isEmpty())
        return fail(QStringLiteral("Cannot write the images: no configuration is active"));
    if (!QFileInfo(binDir(state)).isDir())
        return fail(
            QStringLiteral("Cannot write %1: the folder %2 does not exist")
                .arg(QDir::toNativeSeparators(bankPath(state)), QDir::toNativeSeparators(binDir(state))));

    WholeFileWriter bank(bankPath(state));
    WholeFileWriter bank2(bank2Path(state));
    // Both are written in full before either replaces its old file.
    if (!bank.open() || !bank.write(images.Bank_Buf))
        return fail(bank.error());
    if (!bank2.open() || !bank2.write(images.Bank2_Buf))
        return fail(bank2.error());
    if (!bank.commit())
        return fail(bank.error());
    if (!bank2.commit())
        return fail(bank2.error());
    return true;
}
