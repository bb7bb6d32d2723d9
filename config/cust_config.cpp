/*
 * Sets up the shared configuration object, whose constructor also settles the customization mode,
 * and turns file names into paths under whichever parameter root exists at the time of the call.
 */
#include "config/cust_config.h"

#include "common/cust_log_macros.h"
#include "common/misc_helps.h"
#include "config/param_roots.h"

// The flags are atomic yet keep the layout of plain bools: callers built
// against either see the same object.
static_assert(sizeof(std::atomic<bool>) == sizeof(bool) && alignof(std::atomic<bool>) == alignof(bool),
              "an atomic flag is laid out as a bool");
static_assert(std::atomic<bool>::is_always_lock_free, "an atomic flag is a plain byte, no lock");

CustConfig::CustConfig()
    : ceCountryXmlPath("/chip_prod/etc/audio/ce_country/ce_country.xml"),
      qcomBoardIdPath("/proc/device-tree/rootparam/qcom,boardid"),
      mtkBoardIdPath("/proc/device-tree/rootparam/mtk,boardid"),
      vornBoardIdPath("/proc/device-tree/vorn,boardid"),
      isInited(false),
      useCeParam(false),
      useExtraPath(false)
{
    // Init opens ceCountryXmlPath and tests isInited, so it must run after the initializer list
    // has set both.
    Init();
}

CustConfig::~CustConfig() = default;

CustConfig &CustConfig::Instance()
{
    static CustConfig instance;
    return instance;
}

std::string CustConfig::GetRootPath()
{
    for (const char *candidate : PARAM_ROOTS) {
        if (MiscHelps::IsFileExist(candidate, true)) {
            CUST_LOG_INFO("audio param root path is %{public}s\n", candidate);
            return candidate;
        }
    }
    return {};
}

std::string CustConfig::FormatFileName(const std::string &fileName)
{
    size_t separator = fileName.rfind('/');
    // A backslash counts only when the name has no slash: "a\b.xml" gives "b.xml", but "a/b\c.xml"
    // gives "b\c.xml".
    if (separator == std::string::npos) {
        separator = fileName.rfind('\\');
    }
    return separator == std::string::npos ? fileName : fileName.substr(separator + 1);
}

std::string CustConfig::GetXmlFullPath(const std::string &fileName)
{
    const std::string root = GetRootPath();
    if (root.empty()) {
        return fileName;
    }
    // The root already ends in "/", so the result has two in a row, as in
    // "/odm/etc/acdbdata//b.xml"; path lookup treats them as one.
    return root + "/" + FormatFileName(fileName);
}
