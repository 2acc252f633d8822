#include "project/pargen_check.h"

#include "project/configuration_limits.h"
#include "project/int_text.h"
#include "project/pargen_file.h"

#include <limits>

namespace {

struct RangeCheck {
    int element;
    int condition; // element that must be "1", or -1
    qint32 min;
    qint32 max;
};

constexpr RangeCheck kRanges[] = {
    {ParGen::CAN_ID, -1, ConfigurationLimits::NodeIdMin, ConfigurationLimits::NodeIdMax},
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
static_assert(std::size(kRanges) == ParGenImageFitFirst);

constexpr qint64 kAny = std::numeric_limits<qint64>::max();

// The elements whose field may be too narrow for what the editor lets through, and the largest
// value bank2.bin holds for each: 32 bits, the delay in milliseconds; the bit-rate code and the
// start flags are mapped there, so every number has a meaning. bank.bin stores each number as it
// is, in the width its general block gives.
struct FitCheck {
    ParGen::Index element;
    qint64 maxBank2;
    qint64 maxBank() const { return ParGen::bankField(element)->max(); }
};

constexpr FitCheck kFits[] = {
    {ParGen::CAN_NS_Delay, 0xFFFFFFFF / 1000},
    {ParGen::CAN_TO, kAny},
    {ParGen::CAN_BR, kAny},
    {ParGen::ETH_Proto, kAny},
    {ParGen::CAN_Start, kAny},
    {ParGen::CAN_NetStart, kAny},
};
static_assert(std::size(kFits) == ParGenCheckCount - ParGenImageFitFirst);

bool fits(const QString &text, qint64 max) {
    const auto v = parseIntText(text);
    if (!v)
        return false;
    return max == kAny || (*v >= 0 && *v <= max);
}

} // namespace

QList<int> parGenFaults(const QStringList &elements) {
    QList<int> faults;
    QList<int> failedElements;
    int n = 0;
    for (const RangeCheck &c : kRanges) {
        const bool applies = c.condition < 0 || elements.value(c.condition) == QLatin1String("1");
        if (applies) {
            const qint32 v = intTextOr(elements.value(c.element), -1);
            if (v < c.min || v > c.max) {
                faults << n;
                failedElements << c.element;
            }
        }
        ++n;
    }
    const bool receivesBank2 =
        profileOfDeviceType(elements.value(ParGen::Device_Type)).image == DeviceProfiles::Image::DeviceParameter;
    for (const FitCheck &c : kFits) {
        if (!failedElements.contains(c.element) &&
            !fits(elements.value(c.element), receivesBank2 ? c.maxBank2 : c.maxBank()))
            faults << n;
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
    if (check >= 0 && check < ParGenImageFitFirst)
        return kRanges[check].element;
    if (check >= ParGenImageFitFirst && check < ParGenCheckCount)
        return kFits[check - ParGenImageFitFirst].element;
    return -1;
}
