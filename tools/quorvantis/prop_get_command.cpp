/*
 * Prints the value of one system property; a property that cannot be had gives status 1 and a
 * message on stderr, leaving stdout empty for scripts.
 */
#include <cstdio>

#include "common/misc_helps.h"
#include "tools/quorvantis/commands.h"

namespace qvtool {

int RunPropGet(const Invocation &invocation)
{
    if (invocation.operands.size() != 1) {
        fprintf(stderr, "quorvantis: prop get takes KEY\n");
        return 2;
    }
    const std::string &key = invocation.operands[0];
    std::string value;
    if (!MiscHelps::PropertyGetValue(key, value, "")) {
        fprintf(stderr, "quorvantis: property %s is not set\n", key.c_str());
        return 1;
    }
    printf("%s\n", value.c_str());
    return 0;
}

} // namespace qvtool
