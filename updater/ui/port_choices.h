#pragma once

#include <QStringList>

namespace ser48260 {

// Port names offered in the manual panel, and the text it starts with.
QStringList Port_Choices();
QString Default_Port();

} // namespace ser48260
