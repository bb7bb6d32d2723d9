/*
 * Reports the country XML and the product XML when they exist but give the library no document.
 * For the country XML the outcome was already recorded in CountryXml, while the product XML is
 * parsed here. Problem words the cause, and ModeWithoutCountryXml adds what the library does
 * instead.
 */
#include "common/misc_helps.h"
#include "tools/quorvantis/checks.h"
#include "xml/parse_xml.h"

namespace qvtool {
namespace {

// Where libxml2 stopped, or that the parser library refuses what libxml2
// takes (an external entity, a size above its limit).
std::string Problem(const XmlOutline &outline)
{
    // Tested first: a file that was not read has no parse result to describe.
    if (!outline.read) {
        return "it " + (outline.unread.empty() ? std::string("cannot be read") : outline.unread);
    }
    if (outline.wellFormed) {
        return "it is well-formed, but the XML parser library refuses it (an external entity, or its size)";
    }
    std::string where;
    // Without a known line, the message gives the error text alone.
    if (outline.errorLine > 0) {
        where = "line " + std::to_string(outline.errorLine) + ", column " + std::to_string(outline.errorColumn) +
            ": ";
    }
    return "it is not well-formed (" + where + outline.error + ")";
}

// The mode the library falls back on without the file, from its own choice.
std::string ModeWithoutCountryXml(CustConfig &config)
{
    const std::string subDir = config.GetParamExtraPath();
    // A subdirectory other than "ce" and "normal" is taken to come from the vendor country.
    const std::string mode = subDir == "ce" ? "the CE mode" : subDir == "normal" ? "the default mode"
                                                                                : "the vendor-country mode";
    return mode + " applies (subdirectory " + Quoted(subDir) + ")";
}

} // namespace

void CheckXmlFiles(CustConfig &config, const CountryXml &country, Findings &findings)
{
    // An absent country XML is no error here; only one that is present and does not open is.
    if (country.present && !country.opens) {
        findings.Error("xml-malformed", country.path, country.outline.errorLine,
                       Problem(country.outline) +
                           "; the library reads it as no XML at all: no region table and no CE list, so " +
                           ModeWithoutCountryXml(config));
    }
    const std::string productXml = config.GetAudioCustXmlPath();
    // The existence test comes first, so an absent product XML is not reported. The outline is
    // read only after a failed parse, to get the position and cause of the error.
    if (MiscHelps::IsFileExist(productXml, false) && !ParseXml(productXml).IsValid()) {
        const XmlOutline outline = ReadXmlOutline(productXml);
        findings.Error("xml-malformed", productXml, outline.errorLine,
                       Problem(outline) + "; the library hands out this path as the product XML, and its users "
                                          "get no document from it");
    }
}

} // namespace qvtool
