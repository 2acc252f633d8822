#pragma once

#include "project/data_sheet.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A CANopen device description in its XML form (XDD, XPD, and the configured XDC alike) read into
// a DataSheet as far as the PDOs need: the objects 0x1400 to 0x1BFF of the CANopenObjectList, each
// value from the object's attributes or through its uniqueIDRef from the application process's
// parameter list (actualValue as ParameterValue, defaultValue as DefaultValue), the product's name
// and a configured node ID. Bounded like the project files, with room for vendors' large files.
std::optional<DataSheet> parseDeviceDescriptionXml(const QByteArray &bytes, const QString &fileName,
                                                   QString *error);
