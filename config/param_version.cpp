#include "common/cust_log_macros.h"
#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "knode/knode.h"

// The version file in the parameter root wins over the device tree, even
// when empty; the text is returned as read, line end included.
std::string CustConfig::GetParamVersion()
{
    const std::string file = GetXmlFullPath("audio_para_version");
    std::string version;
    if (KnodeReader(file).ReadRawStr(version) == 0) {
        CUST_LOG_INFO("param ver is %{public}s from %{public}s", version.c_str(), file.c_str());
        return version;
    }
    version.clear();
    if (KnodeReader("/proc/device-tree/korvel_audio_info/aud_param_ver").ReadRawStr(version) == 0) {
        CUST_LOG_INFO("param ver is %{public}s from device-tree", version.c_str());
        return version;
    }
    return "default";
}

// The arguments are joined as passed: no separator is added or removed.
std::string CustConfig::GetSmartpaRelatedPath(const std::string &subDir, const std::string &fileName,
                                              const std::string &prefix)
{
    static const char *const baseDirs[] = {"/chip_prod"};
    const std::string relative =
        "audio/" + subDir + "/" + (prefix.empty() ? fileName : prefix + "_" + fileName);
    for (const char *base : baseDirs) {
        const std::string candidate = std::string(base) + "/etc/" + relative;
        if (MiscHelps::IsFileExist(candidate, false)) {
            CUST_LOG_INFO("success finalPath=%s", candidate.c_str());
            return candidate;
        }
    }
    return {};
}
