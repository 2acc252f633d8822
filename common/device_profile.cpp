/*
 * Holds the table of device generations and the lookups into it. Lookups by type, image or link
 * return references into that constant table, so they stay valid for the whole run, and a lookup
 * without a match gives the fallback entry.
 */
#include "common/device_profile.h"

#include <algorithm>
#include <array>

namespace DeviceProfiles {

namespace {

constexpr std::array<Profile, 2> kProfiles{{
    {0, "Device till April 2014 (with Jumper)", 95, Image::Configuration, Link::Serial, "sim48260.sim",
     "Ser_48260_Update", 0, 10, false},
    {1, "Device from May 2014 (with Dip-Switch)", 96, Image::DeviceParameter, Link::Ethernet, "sim48260K.sim",
     "TCP_48260_Update", 2007, 16, true},
}};

// Without a readable "Device_Type" the configurator has always taken the older device.
constexpr const Profile &kFallback = kProfiles[0];

// forDeviceType uses the type as an index, so an entry added out of order must stop the build
// rather than return the wrong generation.
static_assert([] {
    for (std::size_t i = 0; i < kProfiles.size(); ++i)
        if (kProfiles[i].deviceType != int(i))
            return false;
    return true;
}(), "a generation's Device_Type is its position in the editor's list");

} // namespace

std::span<const Profile> all() {
    return kProfiles;
}

const Profile &fallback() {
    return kFallback;
}

bool isKnown(qint64 deviceType) {
    // Compared at 64 bits before any narrowing, so a negative or huge value cannot wrap into a
    // valid index.
    return deviceType >= 0 && deviceType < qint64(kProfiles.size());
}

const Profile &forDeviceType(qint64 deviceType) {
    return isKnown(deviceType) ? kProfiles[std::size_t(deviceType)] : kFallback;
}

const Profile &forImage(Image image) {
    // The first match wins: if two generations shared an image, the earlier entry would be
    // returned.
    const auto found = std::find_if(kProfiles.begin(), kProfiles.end(), [&](const Profile &p) { return p.image == image; });
    return found != kProfiles.end() ? *found : kFallback;
}

const Profile &forLink(Link link) {
    const auto found = std::find_if(kProfiles.begin(), kProfiles.end(), [&](const Profile &p) { return p.link == link; });
    return found != kProfiles.end() ? *found : kFallback;
}

int mostPdoRows() {
    int most = 0;
    for (const Profile &p : kProfiles)
        most = std::max(most, p.pdoRows);
    return most;
}

QString imageFileName(Image image) {
    return image == Image::Configuration ? QStringLiteral("bank.bin") : QStringLiteral("bank2.bin");
}

} // namespace DeviceProfiles
