#include "lang/check_texts.h"

#include "lang/lang_ids.h"

#include <iterator>

ConfigurationCheckTexts configurationCheckTexts(const QStringList &table) {
    ConfigurationCheckTexts texts;
    static constexpr int kRangeMessages[] = {
        L::parGenErrDeviceID, L::parGenErrDelay, L::parGenErrSDOTimeOut, L::parGenErrIP1,
        L::parGenErrIP2,      L::parGenErrIP3,   L::parGenErrIP4,        L::parGenErrSM1,
        L::parGenErrSM2,      L::parGenErrSM3,   L::parGenErrSM4,        L::parGenErrGAT1,
        L::parGenErrGAT2,     L::parGenErrGAT3,  L::parGenErrGAT4,       L::parGenErrPort};
    static_assert(std::size(kRangeMessages) == ParGenImageFitFirst);
    for (int i = 0; i < ParGenImageFitFirst; ++i)
        texts.parGen[i] = table.value(kRangeMessages[i]);
    texts.parGen[FitDelay] =
        QStringLiteral("Error CANopen!! Delay must be a number the device can hold, also while network start is off");
    texts.parGen[FitSdoTimeOut] =
        QStringLiteral("Error CANopen!! TimeOut SDO must be between 0 and 65535 for the device till April 2014");
    texts.parGen[FitBitRate] = QStringLiteral("Error CANopen!! Choose a baud rate");
    texts.parGen[FitProtocol] = QStringLiteral("Error Ethernet!! Choose a protocol");
    texts.parGen[FitStart] = QStringLiteral("Error CANopen!! Operational at start-up must be 0 or 1");
    texts.parGen[FitNetStart] = QStringLiteral("Error CANopen!! Network start must be 0 or 1");
    texts.receiveCobId = table.value(L::rPdoErrCobID);
    texts.receiveDimension = table.value(L::rPdoErrDimension);
    texts.receiveTimeOut = table.value(L::rPdoErrTimeOut);
    texts.transmitCobId = table.value(L::tPdoErrCobID);
    texts.transmitDimension = table.value(L::tPdoErrDimension);
    texts.transmitTimer = table.value(L::tPdoErrTimer);
    return texts;
}
