// The three device facts that select the audio customization, in the forms
// the region table and the CE country list are written in.
#include <unistd.h>


#include "common/cust_log_macros.h"
#include "common/device_root.h"
#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "config/oem_vendor_country.h"
#include "knode/knode.h"

namespace {
constexpr size_t BOARD_ID_CELLS = 4;
constexpr size_t CELL_SIZE = 4;
} // namespace

int CustConfig::GetBoardId(std::string &boardId)
{
    // Every node is tested; the last existing one in this order wins.
    std::string chosen;
    for (const std::string *candidate : {&mtkBoardIdPath, &qcomBoardIdPath, &vornBoardIdPath}) {
        if (access(quorvantis::HostPath(*candidate).c_str(), F_OK) == 0) {
            chosen = *candidate;
        }
    }
    KnodeReader reader(chosen);
    unsigned int cells[BOARD_ID_CELLS] = {};
    if (reader.Read(cells) < 0) {
        CUST_LOG_ERROR("read from file failed\n");
        return -1;
    }
    // Each cell is a big-endian 32-bit number; its low-order byte comes last.
    const auto *bytes = reinterpret_cast<const unsigned char *>(cells);
    for (size_t cell = 0; cell < BOARD_ID_CELLS; ++cell) {
        boardId += std::to_string(bytes[cell * CELL_SIZE + CELL_SIZE - 1]);
    }
    CUST_LOG_INFO("GetBoardid: %s", boardId.c_str());
    return 0;
}

int CustConfig::GetVendorCountry(std::string &vendorCountry)
{
    std::string value;
    if (quorvantis::ReadOemVendorCountry(value) != 0) {
        CUST_LOG_ERROR("vendor_contry oeminfo read fail");
        return -1;
    }
    if (value.compare(0, 5, "demo/") == 0) {
        value.replace(0, 4, "qz");
        CUST_LOG_INFO("change demo vc to normal");
    }
    vendorCountry = value;
    CUST_LOG_INFO("vendorCountry is %{public}s", vendorCountry.c_str());
    return 0;
}

int CustConfig::GetCurCountryId(std::string &countryId)
{
    std::string locale;
    if (!MiscHelps::PropertyGetValue("persist.sys.locale", locale, "")) {
        CUST_LOG_ERROR("get persist.sys.locale property fail");
        return -1;
    }
    const size_t hyphen = locale.rfind('-');
    countryId = hyphen == std::string::npos ? locale : locale.substr(hyphen + 1);
    CUST_LOG_INFO("CurCountryId is %{public}s", countryId.c_str());
    return 0;
}
