#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "common/device_root.h"
#include "common/misc_helps.h"
#include "config/param_mode.h"
#include "tools/quorvantis/check/checks.h"
#include "xml/parse_xml.h"

namespace qvtool {
namespace {

// Where libxml2 stopped, or that the parser library refuses what libxml2
// takes (an external entity, a size above its limit).
std::string Problem(const XmlOutline &outline)
{
    if (!outline.read) {
        return "it " + (outline.unread.empty() ? std::string("cannot be read") : outline.unread);
    }
    if (outline.wellFormed) {
        return "it is well-formed, but the XML parser library refuses it (an external entity, or its size)";
    }
    std::string where;
    if (outline.errorLine > 0) {
        where = "line " + std::to_string(outline.errorLine) + ", column " + std::to_string(outline.errorColumn) +
            ": ";
    }
    return "it is not well-formed (" + where + outline.error + ")";
}

// The mode the library falls back on without the file, from its own steps.
std::string ModeWithoutCountryXml(CustConfig &config)
{
    const quorvantis::ParamModeDecision decision = quorvantis::DecideParamMode(config);
    const char *mode = decision.mode == quorvantis::ParamMode::CE               ? "the CE mode"
        : decision.mode == quorvantis::ParamMode::VENDOR_COUNTRY ? "the vendor-country mode"
                                                                 : "the default mode";
    return std::string(mode) + " applies (subdirectory " + Quoted(decision.subDir) + ")";
}

// Why the library, as the audio service runs it, cannot read the file at
// devicePath; empty when it can, or when there is nothing there at all.
std::string AccessProblem(const std::string &devicePath)
{
    struct stat entry {};
    if (lstat(quorvantis::HostEntryPath(devicePath).c_str(), &entry) != 0) {
        return "";
    }
    struct stat info {};
    if (stat(quorvantis::HostPath(devicePath).c_str(), &info) != 0) {
        return S_ISLNK(entry.st_mode) ? "it is a link that leads nowhere in the image" : "it cannot be reached";
    }
    if (S_ISDIR(info.st_mode)) {
        return "it is a directory, not a file";
    }
    if (!S_ISREG(info.st_mode)) {
        return "it is not a regular file";
    }
    if (access(quorvantis::HostPath(devicePath).c_str(), R_OK) != 0) {
        return "it cannot be read (permission denied)";
    }
    return "";
}

std::string OctalMode(mode_t mode)
{
    char text[8];
    snprintf(text, sizeof(text), "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The audio service runs as its own user; root reads every file, so a run as
// root would hide a file only its owner or group may read.
void CheckCountryXmlAccess(CustConfig &config, const CountryXml &country, Findings &findings)
{
    const std::string problem = AccessProblem(country.path);
    if (!problem.empty()) {
        findings.Error("xml-unreadable", country.path, 0,
                       problem + ": the library counts the country XML as absent: no region table and no CE list, "
                                 "so " + ModeWithoutCountryXml(config));
        return;
    }
    struct stat info {};
    if (geteuid() == 0 && country.present && stat(quorvantis::HostPath(country.path).c_str(), &info) == 0 &&
        (info.st_mode & S_IROTH) == 0) {
        findings.Warning("xml-unreadable", country.path, 0,
                         "its mode " + OctalMode(info.st_mode) +
                             " gives others no read permission: this check runs as root and reads it, but the audio "
                             "service may not, and then it counts the country XML as absent: no region table and "
                             "no CE list");
    }
}

} // namespace

void CheckXmlFiles(CustConfig &config, const CountryXml &country, Findings &findings)
{
    CheckCountryXmlAccess(config, country, findings);
    if (country.present && !country.opens) {
        findings.Error("xml-malformed", country.path, country.outline.errorLine,
                       Problem(country.outline) +
                           "; the library reads it as no XML at all: no region table and no CE list, so " +
                           ModeWithoutCountryXml(config));
    }
    const std::string productXml = config.GetAudioCustXmlPath();
    if (MiscHelps::IsFileExist(productXml, false) && !ParseXml(productXml).IsValid()) {
        const XmlOutline outline = ReadXmlOutline(productXml);
        findings.Error("xml-malformed", productXml, outline.errorLine,
                       Problem(outline) + "; the library hands out this path as the product XML, and its users "
                                          "get no document from it");
    }
}

} // namespace qvtool
