#include "updater/ui/port_choices.h"

#include <QSerialPortInfo>

namespace ser48260 {

// The ports present; the box stays editable, so a pseudo-terminal path can be typed.
QStringList Port_Choices() {
    QStringList names;
    for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts())
        names.append(p.systemLocation());
    return names;
}

QString Default_Port() {
    const QStringList names = Port_Choices();
    return names.isEmpty() ? QString() : names.first();
}

} // namespace ser48260
