#ifndef QUORVANTIS_TESTS_SUPPORT_DEVICE_IMAGE_H
#define QUORVANTIS_TESTS_SUPPORT_DEVICE_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qvtest {

// One row of a region table as written in the country XML.
struct RegionRow {
    std::string boardId;
    std::string vendorCountry;
    std::string countryId;
    std::string extraPath;
};

// A device image built in a fresh directory and in force (QUORVANTIS_ROOT)
// for the life of the object, its property and OEM stores with it, named to
// the stand-ins outright so that they are the image's in every build. Every
// path below is a device path.
class DeviceImage {
public:
    DeviceImage();

    const std::string &path() const { return dir_.path(); }
    void Write(const std::string &devicePath, const std::string &contents) const;
    void MakeDir(const std::string &devicePath) const;

    // "/chip_prod/etc/audio/ce_country/ce_country.xml" holding body in its root element.
    void CountryXml(const std::string &body) const;
    void RegionTable(const std::vector<RegionRow> &rows) const;
    void CeList(const std::vector<std::string> &countries) const;
    // The vendor-country OEM item as stored.
    void VendorCountry(const std::string &stored) const;
    // The four big-endian cells of the Qualcomm board-identifier node.
    void BoardId(const std::vector<uint32_t> &cells) const;

    // The image's property store; an empty value stays set but empty.
    void SetProperty(const std::string &key, const std::string &value) const;
    void UnsetProperty(const std::string &key) const;
    // Reads the store file as the stand-in does: the last assignment wins.
    bool Property(const std::string &key, std::string &value) const;
    std::string PropertyOr(const std::string &key, const std::string &fallback) const;

private:
    TempDir dir_;
    ScopedEnv root_;
    ScopedEnv properties_;
    ScopedEnv oeminfo_;
};

// The country XML text of a region table, for images written by hand.
std::string RegionTableXml(const std::vector<RegionRow> &rows);

} // namespace qvtest

#endif
