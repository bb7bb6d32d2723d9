/*
 * Gets or sets one system property, with the first operand choosing which; status 2 means bad
 * usage and 1 that the property is not set or was refused.
 */
#include <cstdio>

#include "common/misc_helps.h"
#include "tools/quorvantis/commands.h"

namespace qvtool {

int RunProp(const std::vector<std::string> &operands)
{
    // The count is tested before operands[0] is touched, and each word needs its own count, so
    // "set KEY" without a value gets the usage line.
    const bool get = operands.size() == 2 && operands[0] == "get";
    const bool set = operands.size() == 3 && operands[0] == "set";
    if (!get && !set) {
        fprintf(stderr, "quorvantis: prop takes get KEY or set KEY VALUE\n");
        return 2;
    }
    const std::string &key = operands[1];
    if (get) {
        std::string value;
        if (!MiscHelps::PropertyGetValue(key, value, "")) {
            fprintf(stderr, "quorvantis: property %s is not set\n", key.c_str());
            return 1;
        }
        printf("%s\n", value.c_str());
        return 0;
    }
    if (!MiscHelps::PropertySetValue(key, operands[2])) {
        fprintf(stderr, "quorvantis: the property store refused %s=%s\n", key.c_str(), operands[2].c_str());
        return 1;
    }
    return 0;
}

} // namespace qvtool
