#include "tools/quorvantis/variant_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/device_root.h"
#include "config/cust_config.h"
#include "tools/quorvantis/environment.h"
#include "tools/quorvantis/scratch.h"
#include "tools/quorvantis/variant_runner.h"

namespace qvtool {
namespace {

// Where a given board's node is laid: the node the library reads on this
// image, so that it still wins over the others; the Qualcomm one when the
// image has none.
std::string BoardNodePath(CustConfig &config)
{
    std::string chosen = config.qcomBoardIdPath;
    for (const std::string *candidate : {&config.mtkBoardIdPath, &config.qcomBoardIdPath, &config.vornBoardIdPath}) {
        if (access(quorvantis::HostPath(*candidate).c_str(), F_OK) == 0) {
            chosen = *candidate;
        }
    }
    return chosen;
}

void AppendToRunLog(const std::string &log)
{
    FILE *file = fopen(RunLogFile().c_str(), "a");
    if (file != nullptr) {
        fputs(log.c_str(), file);
        fclose(file);
    }
}

} // namespace

bool DecideVariants(const std::vector<Variant> &variants, const std::vector<std::string> &names,
                    std::vector<VariantRow> &rows, std::string &error)
{
    VariantSetting setting;
    const char *root = getenv("QUORVANTIS_ROOT");
    setting.root = root != nullptr ? root : "";
    setting.scratch = ScratchDir();
    setting.boardNode = BoardNodePath(CustConfig::Instance());
    setting.names = names;
    setting.log = !RunLogFile().empty();
    if (setting.scratch.empty()) {
        error = "the run has no scratch directory for the variants";
        return false;
    }
    const std::string store = OriginalPropertyStore();
    if (!store.empty() && !ReadWholeFile(store, setting.store) && errno != ENOENT) {
        error = "cannot read the property store " + store;
        return false;
    }
    std::string log;
    const bool ok = RunVariantProcesses(setting, variants, rows, log, error);
    if (setting.log) {
        AppendToRunLog(log);
    }
    return ok;
}

} // namespace qvtool
