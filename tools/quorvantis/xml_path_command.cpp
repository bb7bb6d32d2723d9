/*
 * Prints the full path CustConfig gives for one file name and returns 0, whatever that text is;
 * other operand counts return 2.
 */
#include "tools/quorvantis/commands.h"

#include <cstdio>

#include "config/cust_config.h"

namespace qvtool {

int RunXmlPath(const Invocation &invocation)
{
    const std::vector<std::string> &operands = invocation.operands;
    if (operands.size() != 1) {
        fprintf(stderr, "quorvantis: xml-path takes exactly one file name\n");
        return 2;
    }
    printf("%s\n", CustConfig::Instance().GetXmlFullPath(operands[0]).c_str());
    return 0;
}

} // namespace qvtool
