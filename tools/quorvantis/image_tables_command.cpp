#include <cstdio>

#include "config/cust_config.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/diff/image_tables.h"

namespace qvtool {

// The image's tables for "diff", which runs this on each of its images in a
// fresh process, as the library loads there.
int RunImageTables(const Invocation &)
{
    fputs(EncodeImageTables(ReadImageTables(CustConfig::Instance())).c_str(), stdout);
    return 0;
}

} // namespace qvtool
