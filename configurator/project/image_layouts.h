#pragma once

#include "common/device_profile.h"
#include "project/image_field.h"
#include "project/pdo_row.h"

#include <span>

// The two images' layouts by the image a generation receives, for what asks about the values
// rather than the bytes: the check, a comparison.
namespace ImageLayouts {
// The fields of that image made from ParGen.xml and the row counts, constants included.
std::span<const ImageField> parGenFields(DeviceProfiles::Image image);
// The first field of the image made from the element (ParGen::Index), or nullptr.
const ImageField *carrying(DeviceProfiles::Image image, int element);
// The fields of one PDO row's record in that image.
std::span<const ImageField> rowFields(DeviceProfiles::Image image, PdoTable table);
} // namespace ImageLayouts
