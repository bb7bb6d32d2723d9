#ifndef QUORVANTIS_TOOLS_COMMANDS_H
#define QUORVANTIS_TOOLS_COMMANDS_H

#include <string>
#include <vector>

namespace qvtool {

// Largest OEM item the oem commands read or write.
constexpr int MAX_OEM_ITEM_SIZE = 65536;

// Each subcommand returns the process exit status; operands follow the
// command's own words.
int RunInspect(const std::vector<std::string> &operands);
int RunRefresh(const std::vector<std::string> &operands);
int RunXmlPath(const std::vector<std::string> &operands);
int RunIdentity(const std::vector<std::string> &operands);
int RunProp(const std::vector<std::string> &operands);
int RunOemRead(const std::vector<std::string> &operands);
int RunOemWrite(const std::vector<std::string> &operands);
int RunCalibRead(const std::vector<std::string> &operands);
int RunCalibWrite(const std::vector<std::string> &operands);
int RunCalibDump(const std::vector<std::string> &operands);
int RunCheck(const std::vector<std::string> &operands);

} // namespace qvtool

#endif
