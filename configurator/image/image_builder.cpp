#include "image_builder.h"

#include "configuration_image.h"
#include "device_param_image.h"
#include "project_snapshot.h"

#include <QDir>
#include <QSaveFile>
#include <memory>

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
    auto fail = [&](const QString &path, const QString &why) {
        if (error)
            *error = QStringLiteral("%1: cannot write: %2").arg(path, why);
        return false;
    };
    if (state.Project_Dir.isEmpty())
        return fail(QStringLiteral("bin"), QStringLiteral("no configuration is active"));

    const std::pair<QString, const QByteArray *> images2[] = {{bankPath(state), &images.Bank_Buf},
                                                              {bank2Path(state), &images.Bank2_Buf}};
    std::unique_ptr<QSaveFile> files[2];
    for (int i = 0; i < 2; ++i) {
        const auto &[path, bytes] = images2[i];
        files[i] = std::make_unique<QSaveFile>(path);
        if (!files[i]->open(QIODevice::WriteOnly))
            return fail(path, files[i]->errorString());
        if (files[i]->write(*bytes) != bytes->size())
            return fail(path, files[i]->errorString());
    }
    for (int i = 0; i < 2; ++i) {
        if (!files[i]->commit())
            return fail(images2[i].first, files[i]->errorString());
    }
    return true;
}
