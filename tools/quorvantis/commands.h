#ifndef QUORVANTIS_TOOLS_COMMANDS_H
#define QUORVANTIS_TOOLS_COMMANDS_H

#include <string>
#include <vector>

namespace qvtool {

// Each subcommand returns the process exit status.
int RunInspect(const std::vector<std::string> &operands);
int RunRefresh(const std::vector<std::string> &operands);
int RunXmlPath(const std::vector<std::string> &operands);
int RunIdentity(const std::vector<std::string> &operands);
int RunProp(const std::vector<std::string> &operands);

} // namespace qvtool

#endif
