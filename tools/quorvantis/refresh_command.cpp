#include <cstdio>

#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/output/bytes_text.h"

namespace qvtool {
namespace {

const std::string RESTART_PROP = "vendor.hifi.watchdog.come";
const std::string EXTRA_PATH_PROP = "vendor.audio.cust_extra_path";

bool RestartRequested()
{
    std::string value;
    return MiscHelps::PropertyGetValue(RESTART_PROP, value, "") && value == "true";
}

} // namespace

// The library published its choice while this program loaded, so the
// properties given here stand for a change made after the audio server
// loaded it, for instance a new locale.
int RunRefresh(const Invocation &invocation)
{
    const std::vector<std::string> &operands = invocation.operands;
    for (const std::string &assignment : operands) {
        const size_t eq = assignment.find('=');
        if (eq == std::string::npos || eq == 0) {
            fprintf(stderr, "quorvantis: refresh takes KEY=VALUE, not %s\n", assignment.c_str());
            return 2;
        }
        if (!MiscHelps::PropertySetValue(assignment.substr(0, eq), assignment.substr(eq + 1))) {
            fprintf(stderr, "quorvantis: the property store refused %s\n", assignment.c_str());
            return 1;
        }
        printf("set %s\n", assignment.c_str());
    }
    if (RestartRequested()) {
        CustConfig::Instance().RefCountry();
        printf("a restart of the audio server was already requested (%s=true)\n", RESTART_PROP.c_str());
        return 0;
    }
    CustConfig &config = CustConfig::Instance();
    std::string published;
    const bool comparable = !config.useExtraPath || MiscHelps::PropertyGetValue(EXTRA_PATH_PROP, published, "");
    config.RefCountry();
    if (RestartRequested()) {
        printf("the customization changed: restart of the audio server requested (%s=true)\n",
               RESTART_PROP.c_str());
    } else if (!comparable) {
        // The library compares with the published value only; an empty one
        // is taken as nothing published.
        printf("no restart requested: %s is empty, so the library has nothing to compare with; the "
               "customization now chosen is \"%s\"\n",
               EXTRA_PATH_PROP.c_str(), VisibleText(config.GetExtraPath()).c_str());
    } else {
        printf("the customization is unchanged: no restart requested\n");
    }
    return 0;
}

} // namespace qvtool
