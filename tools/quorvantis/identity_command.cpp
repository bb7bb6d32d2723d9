#include <cstdio>
#include <string>

#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "config/oem_vendor_country.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/decision/customization_json.h"
#include "tools/quorvantis/image/board_node.h"
#include "tools/quorvantis/output/bytes_text.h"

namespace qvtool {
namespace {

const char *const LOCALE_PROPERTY = "persist.sys.locale";

// A fact with where it came from, or why it is missing.
struct Sourced {
    const char *key;   // in JSON
    const char *label; // in the text
    // 0 means value was read; anything else marks the fact as missing.
    int result;
    std::string value;
    std::string source;
};

void Report(const char *fact, int result, const std::string &value, const std::string &source)
{
    if (result == 0) {
        printf("%s: %s (%s)\n", fact, VisibleText(value).c_str(), VisibleText(source).c_str());
    } else {
        printf("%s: missing (%s)\n", fact, VisibleText(source).c_str());
    }
}

// Which node the library reads, in its order, and what stands there.
std::string BoardIdSource(const CustConfig &config, int result)
{
    const BoardNode node = FindBoardNode(config);
    return result == 0 ? "node " + node.chosen : BoardNodeProblem(node);
}

std::string VendorCountrySource(int result, const std::string &value)
{
    const std::string item = "OEM item " + std::to_string(OEM_VENDOR_COUNTRY_ID);
    if (result != 0) {
        return item + " cannot be read";
    }
    std::string raw;
    if (quorvantis::ReadOemVendorCountry(raw) == 0) {
        if (raw != value) {
            return item + ", stored as " + raw;
        }
    }
    return item;
}

std::string CountrySource(int result)
{
    std::string locale;
    if (result != 0 || !MiscHelps::PropertyGetValue(LOCALE_PROPERTY, locale, "")) {
        return std::string("property ") + LOCALE_PROPERTY + " is unset or empty";
    }
    return std::string("property ") + LOCALE_PROPERTY + "=" + locale;
}

} // namespace

int RunIdentity(const Invocation &invocation)
{
    if (!invocation.operands.empty()) {
        fprintf(stderr, "quorvantis: identity takes no arguments\n");
        return 2;
    }
    CustConfig &config = CustConfig::Instance();
    std::string boardId;
    const int boardResult = config.GetBoardId(boardId);
    std::string vendorCountry;
    const int vendorResult = config.GetVendorCountry(vendorCountry);
    std::string countryId;
    const int countryResult = config.GetCurCountryId(countryId);

    // The order of rows here is the order of output in both formats.
    const Sourced facts[] = {
        {"board", "board id", boardResult, boardId, BoardIdSource(config, boardResult)},
        {"vendor_country", "vendor country", vendorResult, vendorCountry,
         VendorCountrySource(vendorResult, vendorCountry)},
        {"country", "country", countryResult, countryId, CountrySource(countryResult)},
    };
    if (invocation.Has("--json")) {
        std::string text;
        JsonWriter json(text);
        json.BeginObject();
        for (const Sourced &fact : facts) {
            json.Key(fact.key);
            json.BeginObject();
            WriteFact(json, "value", Fact {fact.result == 0, fact.value});
            json.Key("source");
            json.String(fact.source);
            json.EndObject();
        }
        json.EndObject();
        fputs(text.c_str(), stdout);
    } else {
        for (const Sourced &fact : facts) {
            Report(fact.label, fact.result, fact.value, fact.source);
        }
    }
    // One missing fact gives status 1 even though the other facts have been printed.
    return boardResult == 0 && vendorResult == 0 && countryResult == 0 ? 0 : 1;
}

} // namespace qvtool
