#pragma once

#include "project/configuration_files.h"

#include <QByteArray>
#include <QString>

// bank.bin: three offsets, the receive rows, the transmit rows (3 bytes each), then the 21-byte
// general block when ParGen.xml exists.
namespace ConfigurationImage {
// Rows counts are one byte in the general block.
inline constexpr int MaxRows = 255;
} // namespace ConfigurationImage

// Fills Bank_Buf. Stops at the first file that cannot be read, missing element or attribute, or
// text that is not integer text: returns false with a line naming the file and what is wrong.
bool Create_Bank(const ConfigurationFiles &project, QByteArray &Bank_Buf, QString *error);
