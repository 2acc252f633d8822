#include "project/pargen_check.h"

#include "project/int_text.h"
#include "project/pargen_file.h"

namespace {

struct Check {
    int element;
    int condition; // element that must be "1", or -1
    qint32 min;
    qint32 max;
};

constexpr Check kChecks[] = {
    {ParGen::CAN_ID, -1, 1, 127},
    {ParGen::CAN_NS_Delay, ParGen::CAN_NetStart, 0, 255},
    {ParGen::CAN_TO, -1, 0, 100000},
    {ParGen::ETH_IP1, -1, 0, 255},
    {ParGen::ETH_IP2, -1, 0, 255},
    {ParGen::ETH_IP3, -1, 0, 255},
    {ParGen::ETH_IP4, -1, 0, 255},
    {ParGen::ETH_SM1, -1, 0, 255},
    {ParGen::ETH_SM2, -1, 0, 255},
    {ParGen::ETH_SM3, -1, 0, 255},
    {ParGen::ETH_SM4, -1, 0, 255},
    {ParGen::ETH_GAT1, ParGen::EN_GAT, 0, 255},
    {ParGen::ETH_GAT2, ParGen::EN_GAT, 0, 255},
    {ParGen::ETH_GAT3, ParGen::EN_GAT, 0, 255},
    {ParGen::ETH_GAT4, ParGen::EN_GAT, 0, 255},
    {ParGen::ETH_Port, -1, 0, 65535},
};

} // namespace

QList<int> parGenFaults(const QStringList &elements) {
    QList<int> faults;
    int n = 0;
    for (const Check &c : kChecks) {
        const bool applies = c.condition < 0 || elements.value(c.condition) == QLatin1String("1");
        if (applies) {
            const qint32 v = intTextOr(elements.value(c.element), -1);
            if (v < c.min || v > c.max)
                faults << n;
        }
        ++n;
    }
    return faults;
}

std::optional<int> firstParGenFault(const QStringList &elements) {
    const QList<int> faults = parGenFaults(elements);
    if (faults.isEmpty())
        return std::nullopt;
    return faults.first();
}

int parGenCheckElement(int check) {
    return check >= 0 && check < int(std::size(kChecks)) ? kChecks[check].element : -1;
}
