#pragma once

#include <QStringList>

namespace ser48260 {

// Port names offered in the manual panel, and the text it starts with.
QStringList portChoices();
QString defaultPort();

} // namespace ser48260
