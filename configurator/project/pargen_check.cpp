/*
 * Judges the 22 texts of the communication settings in two passes that share one running check
 * number: first the value ranges of kRanges, then whether each element of kFits can be held by its
 * field in the device's image. The position in the two tables is the check number callers see, so
 * parGenFaults counts along both and parGenCheckElement maps a number back to its element. Which
 * image applies follows from the Device_Type text, which has no check of its own here.
 */
#include "project/pargen_check.h"

#include "project/configuration_limits.h"
#include "project/image_layouts.h"
#include "project/int_text.h"
#include "project/pargen_file.h"

namespace {

struct RangeCheck {
    int element;
    int condition; // element that must be "1", or -1
    qint32 min;
    qint32 max;
};

// A row's position is its check number, so the order must match the numbering in the header. The
// assert below notices a changed count, not a changed order.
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

// The elements whose field may be too narrow for what the editor lets through. The image the
// device receives says how large a number its field holds (bank.bin stores each number as it is,
// bank2.bin maps the bit-rate code and the flags, so every number has a meaning there).
constexpr ParGen::Index kFits[] = {
    ParGen::CAN_NS_Delay, ParGen::CAN_TO,    ParGen::CAN_BR,
    ParGen::ETH_Proto,    ParGen::CAN_Start, ParGen::CAN_NetStart,
};
static_assert(std::size(kFits) == ParGenCheckCount - ParGenImageFitFirst);

// Text that is no integer text does not fit. Without a field in the image, or without a largest
// value for it, there is no limit and a number passes, even a negative one.
bool fits(const QString &text, DeviceProfiles::Image image, ParGen::Index element) {
    const auto v = parseIntText(text);
    if (!v)
        return false;
    const ImageField *field = ImageLayouts::carrying(image, element);
    const std::optional<qint64> max = field ? ImageFields::largest(*field) : std::nullopt;
    return !max || (*v >= 0 && *v <= *max);
}

} // namespace

QList<int> parGenFaults(const QStringList &elements) {
    QList<int> faults;
    QList<int> failedElements;
    int n = 0;
    for (const RangeCheck &c : kRanges) {
        const bool applies = c.condition < 0 || elements.value(c.condition) == QLatin1String("1");
        if (applies) {
            // Empty or non-numeric text becomes -1, which is below a minimum of 0 and so fails as
            // out of range.
            const qint32 v = intTextOr(elements.value(c.element), -1);
            if (v < c.min || v > c.max) {
                faults << n;
                failedElements << c.element;
            }
        }
        // A check that does not apply uses up its number too: with EN_GAT at "0", checks 11 to 14
        // are passed over and ETH_Port is still check 15.
        ++n;
    }
    const DeviceProfiles::Image image = profileOfDeviceType(elements.value(ParGen::Device_Type)).image;
    for (ParGen::Index element : kFits) {
        // A CAN_TO of "200000" fails check 2 and is not reported again as check 17. A delay of
        // "300" with network start off was passed over by check 1, so it is judged here as check
        // 16.
        if (!failedElements.contains(element) && !fits(elements.value(element), image, element))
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

// Check 18, for example, is kFits[2], the element CAN_BR. A number outside both tables gives -1.
int parGenCheckElement(int check) {
    if (check >= 0 && check < ParGenImageFitFirst)
        return kRanges[check].element;
    if (check >= ParGenImageFitFirst && check < ParGenCheckCount)
        return kFits[check - ParGenImageFitFirst];
    return -1;
}
