/*
 * Chooses between the field tables of BankLayout, for the Configuration image, and Bank2Layout,
 * for any other. The spans refer to those tables and copy nothing.
 */
#include "project/image_layouts.h"

#include "project/bank2_layout.h"
#include "project/bank_layout.h"

namespace ImageLayouts {

std::span<const ImageField> parGenFields(DeviceProfiles::Image image) {
    return image == DeviceProfiles::Image::Configuration
               ? std::span<const ImageField>(BankLayout::GeneralBlock)
               : std::span<const ImageField>(Bank2Layout::Dev_Param);
}

const ImageField *carrying(DeviceProfiles::Image image, int element) {
    // Row-count fields are passed over whatever their source, as they hold a number of rows rather
    // than an element's value.
    for (const ImageField &f : parGenFields(image))
        if (!f.isConstant() && f.source == element && f.conversion != ImageField::Conversion::ReceiveRows &&
            f.conversion != ImageField::Conversion::TransmitRows)
            return &f;
    return nullptr;
}

std::span<const ImageField> rowFields(DeviceProfiles::Image image, PdoTable table) {
    // `table` matters only for the second layout.
    return image == DeviceProfiles::Image::Configuration ? std::span<const ImageField>(BankLayout::Row)
                                                         : Bank2Layout::entry(table);
}

} // namespace ImageLayouts
