/*
 * Turns ParGen.xml into ParGenValues and back. Reading from a path and from bytes meet in
 * parGenFrom, which looks up each known element by name under the root and keeps its text without
 * judging it. Writing goes through composeParGen, which fills the gaps with the editor's defaults,
 * and writeParGen then saves the bytes. The order of ParGen::Index ties together the name table,
 * the default table and the arrays of ParGenValues, so a change to one must be made in all.
 */
#include "project/pargen_file.h"

#include "project/int_text.h"

#include <QDir>

namespace {
// The root name for writing. parGenFrom does not compare the name it reads with this one, it
// passes it on in rootName.
const QString kRootName = QStringLiteral("GeneralParameter");
}

const std::array<QString, ParGen::Count> &ParGen::names() {
    static const std::array<QString, Count> n = {
        QStringLiteral("Device_Type"), QStringLiteral("CAN_ID"),       QStringLiteral("CAN_BR"),
        QStringLiteral("CAN_Start"),   QStringLiteral("CAN_NetStart"), QStringLiteral("CAN_NS_Delay"),
        QStringLiteral("CAN_TO"),      QStringLiteral("ETH_IP1"),      QStringLiteral("ETH_IP2"),
        QStringLiteral("ETH_IP3"),     QStringLiteral("ETH_IP4"),      QStringLiteral("ETH_SM1"),
        QStringLiteral("ETH_SM2"),     QStringLiteral("ETH_SM3"),      QStringLiteral("ETH_SM4"),
        QStringLiteral("ETH_GAT1"),    QStringLiteral("ETH_GAT2"),     QStringLiteral("ETH_GAT3"),
        QStringLiteral("ETH_GAT4"),    QStringLiteral("EN_GAT"),       QStringLiteral("ETH_Port"),
        QStringLiteral("ETH_Proto")};
    return n;
}

// Lines up with names() by index. The "8" for CAN_BR counts from 1, so it is the last item of
// baudRateNames(), "1000K".
const std::array<QString, ParGen::Count> &ParGen::editorDefaults() {
    static const std::array<QString, Count> d = {
        QStringLiteral("0"),     QStringLiteral("10"),  QStringLiteral("8"),     QStringLiteral("0"),
        QStringLiteral("0"),     QStringLiteral("0"),   QStringLiteral("10000"), QStringLiteral("192"),
        QStringLiteral("168"),   QStringLiteral("0"),   QStringLiteral("5"),     QStringLiteral("255"),
        QStringLiteral("255"),   QStringLiteral("255"), QStringLiteral("0"),     QStringLiteral("192"),
        QStringLiteral("168"),   QStringLiteral("0"),   QStringLiteral("1"),     QStringLiteral("0"),
        QStringLiteral("10001"), QStringLiteral("0")};
    return d;
}

const QStringList &ParGen::baudRateNames() {
    static const QStringList n = {QStringLiteral("20K"),  QStringLiteral("50K"),  QStringLiteral("100K"),
                                  QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K"),
                                  QStringLiteral("800K"), QStringLiteral("1000K")};
    return n;
}

const QStringList &ParGen::protocolNames() {
    static const QStringList n = {QStringLiteral("UDP"), QStringLiteral("TCP")};
    return n;
}

// The match is exact, upper and lower case included.
int ParGen::indexOf(QStringView name) {
    const auto &n = names();
    for (int i = 0; i < Count; ++i) {
        if (n[i] == name)
            return i;
    }
    return -1;
}

// The flags in missing start as false, so filling in the texts is enough to make each element
// present.
ParGenValues ParGenValues::defaults() {
    ParGenValues v;
    for (int i = 0; i < ParGen::Count; ++i)
        v.text[i] = ParGen::editorDefaults()[i];
    return v;
}

QString ParGenValues::valueOrDefault(ParGen::Index i) const {
    return missing[i] ? ParGen::editorDefaults()[i] : text[i];
}

namespace {
ParGenFile parGenFrom(const ProjectXml::Loaded &loaded) {
    ParGenFile f;
    // A fresh ParGenValues has no element marked missing, so the marks are set before the state is
    // looked at: the early return leaves them all set, and set() clears the mark of each element
    // found.
    f.values.missing.fill(true);
    f.state = loaded.state;
    f.error = loaded.error;
    if (loaded.state != ProjectXml::State::Loaded)
        return f;
    f.rootName = loaded.root.tagName();
    for (int i = 0; i < ParGen::Count; ++i) {
        // Of several elements with the same name the first one counts. Elements with other names
        // are passed over, so they are not written back by composeParGen.
        const QDomElement e = loaded.root.firstChildElement(ParGen::names()[i]);
        // An element that is there but empty counts as present: it is stored as empty text and
        // written back empty, not replaced by the default.
        if (!e.isNull())
            f.values.set(ParGen::Index(i), e.text());
    }
    return f;
}
} // namespace

ParGenFile readParGen(const QString &path) {
    return parGenFrom(ProjectXml::load(path));
}

ParGenFile parseParGen(const QByteArray &bytes) {
    return parGenFrom(ProjectXml::parse(bytes));
}

// Returns empty bytes when composing fails, which is how writeParGen notices it.
QByteArray composeParGen(const ParGenValues &values, QString *error) {
    QList<ProjectXml::Child> children;
    for (int i = 0; i < ParGen::Count; ++i)
        children.append({ParGen::names()[i], values.valueOrDefault(ParGen::Index(i)), {}});
    QByteArray bytes;
    if (!ProjectXml::compose(kRootName, children, &bytes, error))
        return {};
    return bytes;
}

bool writeParGen(const QString &path, const ParGenValues &values, QString *error) {
    QString why;
    // The reason is caught in a local text first, so that the path can be put in front of it. When
    // saving fails, the message is left to ProjectXml::save.
    const QByteArray bytes = composeParGen(values, &why);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return ProjectXml::save(path, bytes, error);
}

int deviceTypeValue(const QString &text) {
    return intTextOr(text, DeviceProfiles::fallback().deviceType);
}

int ParGenFile::deviceType() const {
    if (state != ProjectXml::State::Loaded || values.isMissing(ParGen::Device_Type))
        return DeviceProfiles::fallback().deviceType;
    return deviceTypeValue(values.value(ParGen::Device_Type));
}

// Reads and parses the whole file on each call; a caller that needs other elements as well can
// take both from one readParGen.
int readDeviceType(const QString &path) {
    return readParGen(path).deviceType();
}
