/*
 * Stores one system property and prints nothing on success; status 2 means a wrong number of
 * operands and 1 that the store refused the value.
 */
#include <cstdio>

#include "common/misc_helps.h"
#include "tools/quorvantis/commands.h"

namespace qvtool {

int RunPropSet(const Invocation &invocation)
{
    if (invocation.operands.size() != 2) {
        fprintf(stderr, "quorvantis: prop set takes KEY VALUE\n");
        return 2;
    }
    const std::string &key = invocation.operands[0];
    const std::string &value = invocation.operands[1];
    if (!MiscHelps::PropertySetValue(key, value)) {
        fprintf(stderr, "quorvantis: the property store refused %s=%s\n", key.c_str(), value.c_str());
        return 1;
    }
    return 0;
}

} // namespace qvtool
