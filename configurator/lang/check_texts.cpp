/*
 * Collects the messages that checking, building and recovering a configuration can give into one
 * ConfigurationCheckTexts. The texts come from two lists, the language table indexed by the L ids
 * and the program's own texts indexed by the T ids. A caller with a loaded language passes both
 * lists to configurationCheckTexts; builtInCheckTexts passes the built-in ones and keeps the
 * result. Lookups go through QStringList::value, so a list that is too short gives an empty
 * message and not a crash.
 */
#include "lang/check_texts.h"

#include "lang/default_lang.h"
#include "lang/lang_ids.h"

#include <iterator>

// The two lists must not be swapped: both are plain string lists, so the compiler would not notice
// and the messages would be wrong.
ConfigurationCheckTexts configurationCheckTexts(const QStringList &table, const QStringList &ownTexts) {
    ConfigurationCheckTexts texts;
    // The position in this array is the slot in texts.parGen: entry 0 fills slot 0, and so on. The
    // order must therefore follow that of the slots, whatever numbers the L ids have.
    static constexpr int kRangeMessages[] = {
        L::parGenErrDeviceID, L::parGenErrDelay, L::parGenErrSDOTimeOut, L::parGenErrIP1,
        L::parGenErrIP2,      L::parGenErrIP3,   L::parGenErrIP4,        L::parGenErrSM1,
        L::parGenErrSM2,      L::parGenErrSM3,   L::parGenErrSM4,        L::parGenErrGAT1,
        L::parGenErrGAT2,     L::parGenErrGAT3,  L::parGenErrGAT4,       L::parGenErrPort};
    // Stops the build when a slot is added without its message. It compares only the number of
    // entries, so a wrong order still gets through.
    static_assert(std::size(kRangeMessages) == ParGenImageFitFirst);
    for (int i = 0; i < ParGenImageFitFirst; ++i)
        texts.parGen[i] = table.value(kRangeMessages[i]);
    // These slots are set by name, since their messages come from ownTexts and not from the
    // language table.
    texts.parGen[FitDelay] = ownTexts.value(T::checkDelay);
    texts.parGen[FitSdoTimeOut] = ownTexts.value(T::checkSdoTimeOutJumper);
    texts.parGen[FitBitRate] = ownTexts.value(T::checkBaudRate);
    texts.parGen[FitProtocol] = ownTexts.value(T::checkProtocol);
    texts.parGen[FitStart] = ownTexts.value(T::checkStart);
    texts.parGen[FitNetStart] = ownTexts.value(T::checkNetStart);
    // Both tables use the same wording for these two, so each is looked up once.
    const QString same = ownTexts.value(T::pdoSameCobId);
    const QString sentAndReceived = ownTexts.value(T::pdoSentAndReceived);
    // Filled by position: Cob-ID, dimension, time, repeated Cob-ID, Cob-ID both sent and received.
    // The transmit texts below keep the same order.
    texts.receive = {table.value(L::rPdoErrCobID), table.value(L::rPdoErrDimension),
                     table.value(L::rPdoErrTimeOut), same, sentAndReceived};
    texts.transmit = {table.value(L::tPdoErrCobID), table.value(L::tPdoErrDimension),
                      table.value(L::tPdoErrTimer), same, sentAndReceived};
    auto own = [&](T::OwnText id) { return ownTexts.value(id); };
    // Designated initialisers must follow the order in which the struct declares its fields. A
    // field left out here still compiles and stays an empty string, so a new message needs its
    // line in this function. The same goes for the two blocks below.
    texts.findings = {
        .parGenMissing = own(T::checkParGenMissing),
        .rootElement = own(T::checkRootElement),
        .elementMissing = own(T::checkElementMissing),
        .notInteger = own(T::checkNotInteger),
        .unknownDevice = own(T::checkUnknownDevice),
        .bitRateCode = own(T::checkBitRateCode),
        .protocolCode = own(T::checkProtocolCode),
        .switchValue = own(T::checkSwitchValue),
        .beyondRows = own(T::checkBeyondRows),
        .attributeMissing = own(T::checkAttributeMissing),
        .attributeNotInteger = own(T::checkAttributeNotInteger),
        .binFolderMissing = own(T::checkBinFolderMissing),
    };
    // Some fields have the same names as in findings but take their own build ids, so the wording
    // of a check and of a build can differ.
    texts.build = {
        .attributeMissing = own(T::buildAttributeMissing),
        .attributeNotInteger = own(T::buildAttributeNotInteger),
        .tooManyRows = own(T::buildTooManyRows),
        .rootElement = own(T::buildRootElement),
        .elementMissing = own(T::buildElementMissing),
        .elementNotInteger = own(T::buildElementNotInteger),
    };
    texts.recovery = {
        .imageRefused = own(T::recoverImageRefused),
        .empty = own(T::recoverEmpty),
        .erased = own(T::recoverErased),
        .tooShort = own(T::recoverTooShort),
        .byteCountOne = own(T::byteCountOne),
        .byteCountMany = own(T::byteCountMany),
        .offsetsDoNotFit = own(T::recoverOffsetsDoNotFit),
        .countsDiffer = own(T::recoverCountsDiffer),
        .notErasedAfterBlock = own(T::recoverNotErasedAfterBlock),
        .neitherBlockNorErased = own(T::recoverNeitherBlockNorErased),
        .bankRowsBeyond = own(T::recoverBankRowsBeyond),
        .checksumWrong = own(T::recoverChecksumWrong),
        .bank2RowsBeyond = own(T::recoverBank2RowsBeyond),
        .constantDiffers = own(T::recoverConstantDiffers),
        .noTextGives = own(T::recoverNoTextGives),
        .fieldsDisagree = own(T::recoverFieldsDisagree),
        .parameterBlock = own(T::recoverParameterBlock),
        .receiveEntry = own(T::recoverReceiveEntry),
        .transmitEntry = own(T::recoverTransmitEntry),
        .byteNotZero = own(T::recoverByteNotZero),
        .entryPastCount = own(T::recoverEntryPastCount),
        .notOneOfEach = own(T::recoverNotOneOfEach),
        .notOneConfiguration = own(T::recoverNotOneConfiguration),
        .notOurLayout = own(T::recoverNotOurLayout),
        .folderNotEmpty = own(T::recoverFolderNotEmpty),
        .assumedNoGatewayBank = own(T::recoverAssumedNoGatewayBank),
        .assumedNoParGen = own(T::recoverAssumedNoParGen),
        .assumedDeviceByRows = own(T::recoverAssumedDeviceByRows),
        .assumedDevice = own(T::recoverAssumedDevice),
        .assumedTiming = own(T::recoverAssumedTiming),
        .assumedNoGatewayBank2 = own(T::recoverAssumedNoGatewayBank2),
        .assumedMnemonic = own(T::recoverAssumedMnemonic),
    };
    return texts;
}

// The lambda runs on the first call only, and C++ guarantees that this happens once even if
// several threads arrive together.
ConfigurationCheckTexts builtInCheckTexts() {
    // Made once: the builds and recoveries that ask for English do so per image.
    static const ConfigurationCheckTexts english = [] {
        // Fill_Default_Lang fills both arguments; the count is needed only for the call, as the
        // list knows its own size.
        QStringList table;
        int count = 0;
        Fill_Default_Lang(table, count);
        return configurationCheckTexts(table, defaultOwnTexts());
    }();
    // Returns a copy, so a caller may change its texts without touching the kept ones. QString
    // shares its data, so the characters are not duplicated.
    return english;
}
