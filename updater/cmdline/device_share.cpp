/*
 * Reads, sizes and prints a count of devices given as a plain number or as a percentage of a list.
 */
#include "updater/cmdline/device_share.h"

namespace ser48260 {

int DeviceShare::of(int total) const {
    if (!percent)
        return number;
    // Rounds up, in 64 bits so that the product cannot overflow: 10% of 25 is (250 + 99) / 100 =
    // 3.
    return int((qint64(number) * total + 99) / 100);
}

bool DeviceShare::exceededBy(int failed, int total) const {
    if (!percent)
        return failed > number;
    // Compared unrounded: at 10% of 25, 2 failures pass (200 > 250 is false), 3 exceed.
    return qint64(failed) * 100 > qint64(number) * total;
}

QString DeviceShare::text() const {
    return QString::number(number) + (percent ? QStringLiteral("%") : QString());
}

bool readDeviceShare(const QString &text, DeviceShare *share) {
    const bool percent = text.endsWith(QLatin1Char('%'));
    const QString digits = percent ? text.chopped(1) : text;
    // Nine digits at most keep toInt in range.
    if (digits.isEmpty() || digits.size() > 9)
        return false;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int number = digits.toInt();
    if (percent && (number < 1 || number > 100))
        return false;
    *share = DeviceShare{number, percent};
    return true;
}

} // namespace ser48260
