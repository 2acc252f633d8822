/*
 * Offers the fixed names Com1 to Com10, with Com1 as the starting text.
 */
#include "updater/ui/port_choices.h"

namespace ser48260 {

QStringList portChoices() {
    QStringList names;
    for (int i = 1; i <= 10; ++i)
        names.append(QStringLiteral("Com%1").arg(i));
    return names;
}

QString defaultPort() {
    return QStringLiteral("Com1");
}

} // namespace ser48260
