#pragma once

#include "image/image_builder.h"
#include "project/configuration_files.h"
#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <utility>

// Configuration folders and images of a plant, for the fleet's tests.
namespace plant {

inline bool putFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

inline QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString sha256(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A configuration folder for the Ethernet device (Device_Type 1) that gives it `ip`, with its
// bin folder and empty PDO tables; `changes` are set over the editor's defaults.
inline bool makeConfiguration(const QString &dir, const QString &ip,
                              const QList<std::pair<ParGen::Index, QString>> &changes = {}) {
    if (!QDir().mkpath(dir + "/bin"))
        return false;
    ParGenValues v = ParGenValues::defaults();
    v.set(ParGen::Device_Type, "1");
    const QStringList parts = ip.split('.');
    const ParGen::Index octets[] = {ParGen::ETH_IP1, ParGen::ETH_IP2, ParGen::ETH_IP3, ParGen::ETH_IP4};
    for (int i = 0; i < 4; ++i)
        v.set(octets[i], parts.value(i));
    for (const auto &[index, text] : changes)
        v.set(index, text);
    return putFile(dir + "/ParGen.xml", composeParGen(v)) && writeRpdoFile(dir + "/rpdodef.xml", {}) &&
           writeTpdoFile(dir + "/Transmit_Pdo.xml", {});
}

// The images the configurator builds from the folder: bank2.bin, or bank.bin with `older`.
inline QByteArray builtImage(const QString &dir, bool older = false) {
    ImageBuffers images;
    QString why;
    if (!Create_Bin(ConfigurationFiles::read(dir), images, &why))
        return {};
    return older ? images.Bank_Buf : images.Bank2_Buf;
}

} // namespace plant
