#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/device_root.h"
#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "config/oem_vendor_country.h"
#include "platform/oeminfo/oeminfo.h"
#include "tools/quorvantis/bytes_text.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/customization_json.h"

namespace qvtool {
namespace {

constexpr long BOARD_ID_BYTES = 16;
const char *const LOCALE_PROPERTY = "persist.sys.locale";

// A fact with where it came from, or why it is missing.
struct Sourced {
    const char *key;   // in JSON
    const char *label; // in the text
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
std::string BoardIdSource(CustConfig &config, int result)
{
    std::string chosen;
    for (const std::string *candidate : {&config.mtkBoardIdPath, &config.qcomBoardIdPath, &config.vornBoardIdPath}) {
        if (access(quorvantis::HostPath(*candidate).c_str(), F_OK) == 0) {
            chosen = *candidate;
        }
    }
    if (chosen.empty()) {
        return "none of " + config.mtkBoardIdPath + ", " + config.qcomBoardIdPath + ", " + config.vornBoardIdPath +
               " exists";
    }
    if (result == 0) {
        return "node " + chosen;
    }
    struct stat info {};
    if (stat(quorvantis::HostPath(chosen).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size < BOARD_ID_BYTES) {
        return "node " + chosen + " holds " + std::to_string(info.st_size) + " bytes, fewer than 16";
    }
    return "node " + chosen + " cannot be read";
}

std::string VendorCountrySource(int result, const std::string &value)
{
    const std::string item = "OEM item " + std::to_string(OEM_VENDOR_COUNTRY_ID);
    if (result != 0) {
        return item + " cannot be read";
    }
    uint8_t stored[OEM_VENDOR_COUNTRY_SIZE] = {};
    if (rmt_oeminfo_read(OEM_VENDOR_COUNTRY_ID, OEM_VENDOR_COUNTRY_SIZE, stored) == 0) {
        const std::string raw(reinterpret_cast<const char *>(stored),
                              strnlen(reinterpret_cast<const char *>(stored), sizeof(stored)));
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
    return boardResult == 0 && vendorResult == 0 && countryResult == 0 ? 0 : 1;
}

} // namespace qvtool
