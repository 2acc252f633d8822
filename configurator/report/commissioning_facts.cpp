/*
 * Collects what a report says of one configuration folder. commissioningFacts reads the files
 * once, then takes the settings, the rows and the check from that one reading, so they describe
 * the same state. The images are built in memory and hashed only when the check found no errors.
 * Settings and rows are filled in before that decision, so a configuration that cannot be built
 * still returns them together with its problems.
 */
#include "report/commissioning_facts.h"

#include "image/image_builder.h"
#include "lang/check_texts.h"
#include "lang/lang_ids.h"
#include "project/int_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

QString label(const StringTables &texts, int index) {
    return texts.SL_Lang.value(index).trimmed();
}

// A list's item at the position the text gives, else the text as stored.
QString listItem(const QStringList &items, const QString &text, int offset) {
    const auto n = parseIntText(text);
    if (n && *n - offset >= 0 && *n - offset < items.size())
        return items.at(*n - offset);
    return text;
}

// Only the exact text "1" is a yes; anything else, such as "2" or an empty text, reads as no.
QString flag(const StringTables &texts, const QString &text) {
    return texts.own(text == QLatin1String("1") ? T::reportYes : T::reportNo);
}

// Relies on the four parts of an address having consecutive indexes in ParGen, starting at first.
QString address(const ParGenValues &v, int first) {
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << v.valueOrDefault(ParGen::Index(first + i));
    return parts.join(u'.');
}

// Stops at the first blank Cob-ID instead of skipping it: of "0x181", " ", "0x182" only the first
// row is shown. Spaces alone count as blank.
QList<PdoRow> shownRows(const QList<PdoRow> &rows) {
    QList<PdoRow> shown;
    for (const PdoRow &r : rows) {
        if (r.cobId.trimmed().isEmpty())
            break; // the editors keep no row below a blank Cob-ID
        shown << r;
    }
    return shown;
}

} // namespace

QList<LabelledValue> communicationValues(const ParGenValues &v, const StringTables &texts) {
    using namespace ParGen;
    const auto value = [&](Index i) { return v.valueOrDefault(i); };
    const DeviceProfiles::Profile &profile = profileOfDeviceType(value(Device_Type));
    // The delay is shown only with network start on, and the gateway's address only with EN_GAT
    // on. Otherwise the plain "no" stands in their place.
    const bool netStart = value(CAN_NetStart) == QLatin1String("1");
    const bool gateway = value(EN_GAT) == QLatin1String("1");
    return {
        {label(texts, L::parGenSelectDevice), texts.SL_Lang.value(profile.nameText)},
        {label(texts, L::parGenDeviceID), value(CAN_ID)},
        {label(texts, L::parGenBaudrate), listItem(baudRateNames(), value(CAN_BR), 1)},
        {label(texts, L::parGenSetOperational), flag(texts, value(CAN_Start))},
        {label(texts, L::parGenNetworkStartDelay),
         netStart ? flag(texts, value(CAN_NetStart)) + QStringLiteral(", ") + value(CAN_NS_Delay)
                  : flag(texts, value(CAN_NetStart))},
        {label(texts, L::parGenSDOTimeOut), value(CAN_TO)},
        {label(texts, L::parGenIPAddress), address(v, ETH_IP1)},
        {label(texts, L::parGenSubnetMask), address(v, ETH_SM1)},
        {label(texts, L::parGenGateway), gateway ? address(v, ETH_GAT1) : flag(texts, value(EN_GAT))},
        {label(texts, L::parGenPort), value(ETH_Port)},
        {label(texts, L::parGenProtocol), listItem(protocolNames(), value(ETH_Proto), 0)},
    };
}

CommissioningFacts commissioningFacts(const QString &dir, const StringTables &texts, const QString &program,
                                      const QDateTime &madeAt) {
    CommissioningFacts f;
    f.folder = dir;
    // Made absolute and cleaned first, because "." or a path ending in a slash would otherwise not
    // give the folder's name.
    f.name = QFileInfo(QDir::cleanPath(QFileInfo(dir).absoluteFilePath())).fileName();
    f.program = program;
    f.madeAt = madeAt;
    const ConfigurationFiles files = ConfigurationFiles::read(dir);
    const DeviceProfiles::Profile &profile = files.profile();
    f.generation = texts.SL_Lang.value(profile.nameText);
    f.timingColumns = profile.timingColumns;
    f.communication = communicationValues(files.parGen.values, texts);
    f.receive = shownRows(files.rpdo.rows);
    f.transmit = shownRows(files.tpdo.rows);
    f.check = checkConfiguration(files, configurationCheckTexts(texts.SL_Lang, texts.ownTexts));
    if (!f.buildable())
        return f;
    ImageBuffers images;
    QString error;
    // When the build fails, the builder's error joins the check's problems and images stays empty,
    // so the failure reaches the reader of the report instead of a missing image without a reason.
    if (!Create_Bin(files, images, &error)) {
        // The check passes what the builder refuses only by a fault of ours; the report says so.
        f.check.problems << ConfigurationProblem{ConfigurationProblem::Severity::Error, QStringLiteral("bin"), {},
                                                 0, error};
        return f;
    }
    using DeviceProfiles::Image;
    // The configuration's image comes first. The digest is written as 64 lower-case hexadecimal
    // digits, the form fleetFitsConfiguration compares letter by letter.
    for (const auto &[name, bytes] :
         {std::pair{DeviceProfiles::imageFileName(Image::Configuration), images.Bank_Buf},
          std::pair{DeviceProfiles::imageFileName(Image::DeviceParameter), images.Bank2_Buf}})
        f.images << BuiltImage{name, bytes.size(),
                               QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())};
    return f;
}
