#include "lang/check_texts.h"

#include "lang/default_lang.h"
#include "lang/lang_ids.h"

#include <iterator>

ConfigurationCheckTexts configurationCheckTexts(const QStringList &table, const QStringList &ownTexts) {
    ConfigurationCheckTexts texts;
    static constexpr int kRangeMessages[] = {
        L::parGenErrDeviceID, L::parGenErrDelay, L::parGenErrSDOTimeOut, L::parGenErrIP1,
        L::parGenErrIP2,      L::parGenErrIP3,   L::parGenErrIP4,        L::parGenErrSM1,
        L::parGenErrSM2,      L::parGenErrSM3,   L::parGenErrSM4,        L::parGenErrGAT1,
        L::parGenErrGAT2,     L::parGenErrGAT3,  L::parGenErrGAT4,       L::parGenErrPort};
    static_assert(std::size(kRangeMessages) == ParGenImageFitFirst);
    for (int i = 0; i < ParGenImageFitFirst; ++i)
        texts.parGen[i] = table.value(kRangeMessages[i]);
    texts.parGen[FitDelay] = ownTexts.value(T::checkDelay);
    texts.parGen[FitSdoTimeOut] = ownTexts.value(T::checkSdoTimeOutJumper);
    texts.parGen[FitBitRate] = ownTexts.value(T::checkBaudRate);
    texts.parGen[FitProtocol] = ownTexts.value(T::checkProtocol);
    texts.parGen[FitStart] = ownTexts.value(T::checkStart);
    texts.parGen[FitNetStart] = ownTexts.value(T::checkNetStart);
    const QString same = ownTexts.value(T::pdoSameCobId);
    const QString sentAndReceived = ownTexts.value(T::pdoSentAndReceived);
    texts.receive = {table.value(L::rPdoErrCobID), table.value(L::rPdoErrDimension),
                     table.value(L::rPdoErrTimeOut), same, sentAndReceived};
    texts.transmit = {table.value(L::tPdoErrCobID), table.value(L::tPdoErrDimension),
                      table.value(L::tPdoErrTimer), same, sentAndReceived};
    return texts;
}

ConfigurationCheckTexts builtInCheckTexts() {
    QStringList english;
    int count = 0;
    Fill_Default_Lang(english, count);
    return configurationCheckTexts(english, defaultOwnTexts());
}
