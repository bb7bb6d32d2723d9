/*
 * Builds a fake device file system in a temporary directory by mapping device paths to paths below
 * it. The helpers for XML, OEM items, board cells and properties all end in Write, so each call
 * sets the whole content of one file. RegionTable, CeList and CountryXml share one XML path, so
 * the last of them called decides what the image holds. Property edits read the store's text,
 * change it and write it back.
 */
#include "tests/support/device_image.h"

#include <sstream>

namespace qvtest {
namespace {

std::string Relative(const std::string &devicePath)
{
    return devicePath.empty() || devicePath[0] != '/' ? devicePath : devicePath.substr(1);
}

} // namespace

// The class declares dir_ first, so its path exists when the three variables are set from it, and
// they are restored before the directory is removed.
DeviceImage::DeviceImage()
    : root_("QUORVANTIS_ROOT", dir_.path()), properties_("QUORVANTIS_PROPERTIES", dir_.path() + "/data/properties"),
      oeminfo_("QUORVANTIS_OEMINFO", dir_.path() + "/data/oeminfo")
{
    Write("/data/properties", "");
}

void DeviceImage::Write(const std::string &devicePath, const std::string &contents) const
{
    dir_.WriteFile(Relative(devicePath), contents);
}

void DeviceImage::MakeDir(const std::string &devicePath) const
{
    dir_.MakeDir(Relative(devicePath));
}

void DeviceImage::CountryXml(const std::string &body) const
{
    Write("/chip_prod/etc/audio/ce_country/ce_country.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<audio_country>\n" + body + "</audio_country>\n");
}

std::string RegionTableXml(const std::vector<RegionRow> &rows)
{
    std::string xml = "<PATH_GROUP>\n";
    for (const RegionRow &row : rows) {
        xml += "  <NV boardId=\"" + row.boardId + "\" vendorCountry=\"" + row.vendorCountry + "\" countryId=\"" +
            row.countryId + "\" extraPath=\"" + row.extraPath + "\"/>\n";
    }
    return xml + "</PATH_GROUP>\n";
}

void DeviceImage::RegionTable(const std::vector<RegionRow> &rows) const
{
    CountryXml(RegionTableXml(rows));
}

void DeviceImage::CeList(const std::vector<std::string> &countries) const
{
    std::string xml = "<PROJECT_GROUP>\n";
    for (const std::string &country : countries) {
        xml += "  <NV ID=\"" + country + "\"/>\n";
    }
    CountryXml(xml + "</PROJECT_GROUP>\n");
}

void DeviceImage::VendorCountry(const std::string &stored) const
{
    Write("/data/oeminfo/18.bin", stored);
}

void DeviceImage::BoardId(const std::vector<uint32_t> &cells) const
{
    std::string bytes;
    for (uint32_t cell : cells) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            // Most significant byte first: cell 8 becomes 00 00 00 08, and four cells give 16
            // bytes.
            bytes += static_cast<char>((cell >> shift) & 0xFF);
        }
    }
    Write("/proc/device-tree/rootparam/qcom,boardid", bytes);
}

// Edits the store file in place, so that properties the library wrote stay.
void DeviceImage::SetProperty(const std::string &key, const std::string &value) const
{
    // Must come before the store is read below, so that the key ends up with one line holding the
    // new value.
    UnsetProperty(key);
    Write("/data/properties", ReadFileText(dir_.path() + "/data/properties") + key + "=" + value + "\n");
}

void DeviceImage::UnsetProperty(const std::string &key) const
{
    std::istringstream in(ReadFileText(dir_.path() + "/data/properties"));
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        // Comparing the "=" too spares longer keys: unsetting "a" drops "a=1" and keeps "ab=1".
        if (line.compare(0, key.size() + 1, key + "=") != 0) {
            kept += line + "\n";
        }
    }
    Write("/data/properties", kept);
}

bool DeviceImage::Property(const std::string &key, std::string &value) const
{
    std::istringstream in(ReadFileText(dir_.path() + "/data/properties"));
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        // The key must be the whole text before the first "=", so "a=b=c" gives key "a" the value
        // "b=c". When nothing matches, value is left untouched.
        if (!line.empty() && line[0] != '#' && eq != std::string::npos && line.compare(0, eq, key) == 0 &&
            eq == key.size()) {
            value = line.substr(eq + 1);
            found = true;
        }
    }
    return found;
}

std::string DeviceImage::PropertyOr(const std::string &key, const std::string &fallback) const
{
    std::string value;
    return Property(key, value) ? value : fallback;
}

} // namespace qvtest
