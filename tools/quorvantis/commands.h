#ifndef QUORVANTIS_TOOLS_COMMANDS_H
#define QUORVANTIS_TOOLS_COMMANDS_H

#include "tools/quorvantis/cli/options.h"

namespace qvtool {

// Largest OEM item the oem commands read or write.
constexpr int MAX_OEM_ITEM_SIZE = 65536;

// Each subcommand returns the process exit status.
int RunInspect(const Invocation &invocation);
int RunVariants(const Invocation &invocation);
int RunVariantRow(const Invocation &invocation);
int RunDiff(const Invocation &invocation);
int RunImageTables(const Invocation &invocation);
int RunRefresh(const Invocation &invocation);
int RunXmlPath(const Invocation &invocation);
int RunIdentity(const Invocation &invocation);
int RunPropGet(const Invocation &invocation);
int RunPropSet(const Invocation &invocation);
int RunOemRead(const Invocation &invocation);
int RunOemWrite(const Invocation &invocation);
int RunCalibRead(const Invocation &invocation);
int RunCalibWrite(const Invocation &invocation);
int RunCalibDump(const Invocation &invocation);
int RunCheck(const Invocation &invocation);
int RunReport(const Invocation &invocation);
int RunHelp(const Invocation &invocation);
int RunManPage(const Invocation &invocation);

} // namespace qvtool

#endif
