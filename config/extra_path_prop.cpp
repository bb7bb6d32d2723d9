#include "common/cust_log_macros.h"
#include "common/init_order.h"
#include "common/misc_helps.h"
#include "config/cust_config.h"

namespace {
// Constants, not std::string: they are used while the library loads, before
// this file's dynamic initializers would run.
constexpr const char *EXTRA_PATH_PROP = "vendor.audio.cust_extra_path";
constexpr const char *RESTART_AUDIO_SERVER_PROP = "vendor.hifi.watchdog.come";
} // namespace

void SetAudioExtraPathProp()
{
    CustConfig &config = CustConfig::Instance();
    if (!config.useExtraPath) {
        CUST_LOG_ERROR("Not use extra path");
        return;
    }
    // Published whatever it is, "normal" and the empty path included: the
    // audio server reads what this load decided.
    const std::string extraPath = config.GetExtraPath();
    if (!MiscHelps::PropertySetValue(EXTRA_PATH_PROP, extraPath)) {
        // Nothing is published then, and change detection stays off until
        // the next load: say so instead of claiming the value was set.
        CUST_LOG_ERROR("set prop %{public}s to %{public}s failed", EXTRA_PATH_PROP, extraPath.c_str());
        return;
    }
    CUST_LOG_INFO("set prop cust_extra_path %{public}s", extraPath.c_str());
}

namespace {
// After the XML reference counts (a document is opened) and before the OEM
// item tables. The shared CustConfig registers its destructor while this
// runs, so it is destroyed after those tables and before the counts.
__attribute__((constructor(QV_INIT_EXTRA_PATH_PROP))) void PublishExtraPathAtLoad()
{
    SetAudioExtraPathProp();
}
} // namespace

// Only notices a change: the new extra path is published when the restarted
// audio server loads the library again.
void CustConfig::RefCountry()
{
    if (useExtraPath) {
        std::string published;
        if (!MiscHelps::PropertyGetValue(EXTRA_PATH_PROP, published, "") || published.empty()) {
            return;
        }
        if (GetExtraPath() == published) {
            return;
        }
        CUST_LOG_INFO("cust_extra changed restart audioserver");
    } else {
        // One exchange: of callers that see the same change at once, one asks for the restart.
        const bool ceParam = GetCeParamFlag();
        if (useCeParam.exchange(ceParam) == ceParam) {
            return;
        }
        CUST_LOG_INFO("ce_country: need refresh country audio para, reset audioserver");
    }
    (void)MiscHelps::PropertySetValue(RESTART_AUDIO_SERVER_PROP, "true");
}
