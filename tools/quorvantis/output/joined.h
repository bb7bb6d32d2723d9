#ifndef QUORVANTIS_TOOLS_JOINED_H
#define QUORVANTIS_TOOLS_JOINED_H

#include <string>
#include <vector>

namespace qvtool {

// The items one after another, separator between each two.
std::string Joined(const std::vector<std::string> &items, const std::string &separator);

} // namespace qvtool

#endif
