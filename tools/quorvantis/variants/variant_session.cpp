/*
 * Collects what the variant runs need from the current run, hands it to RunVariantProcesses and
 * adds the log text that comes back to the run's log. The image root, the scratch directory and
 * the original property store are looked up at the time of the call, so the run has to be set up
 * before it.
 */
#include "tools/quorvantis/variants/variant_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "config/cust_config.h"
#include "tools/quorvantis/image/board_node.h"
#include "tools/quorvantis/image/image_file.h"
#include "tools/quorvantis/variants/environment.h"
#include "tools/quorvantis/variants/scratch.h"
#include "tools/quorvantis/variants/variant_runner.h"

namespace qvtool {
namespace {

// Appending keeps the lines already in the log. If the file cannot be opened, these lines are
// dropped and the result of the run is unaffected.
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
                    bool explain, std::vector<VariantRow> &rows, std::string &error)
{
    VariantSetting setting;
    const char *root = getenv("QUORVANTIS_ROOT");
    setting.root = root != nullptr ? root : "";
    setting.scratch = ScratchDir();
    setting.boardNode = BoardNodeToLay(CustConfig::Instance(), setting.root);
    setting.names = names;
    setting.explain = explain;
    setting.log = !RunLogFile().empty();
    if (setting.scratch.empty()) {
        error = "the run has no scratch directory for the variants";
        return false;
    }
    // The image's store again, as it was copied: one that changed since
    // into something no store is counts as none.
    const std::string store = OriginalPropertyStore();
    // An empty path means there is no store to copy, and the variants then start from an empty
    // one.
    if (!store.empty() &&
        ReadImageFile(store, PROPERTY_STORE_LIMIT, setting.store) == ImageFileStatus::FAILED) {
        error = "cannot read the property store " + store;
        return false;
    }
    std::string log;
    const bool ok = RunVariantProcesses(setting, variants, rows, log, error);
    // Done before the result is returned, so the lines gathered before a failure are kept as well.
    if (setting.log) {
        AppendToRunLog(log);
    }
    return ok;
}

} // namespace qvtool
