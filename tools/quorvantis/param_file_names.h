#ifndef QUORVANTIS_TOOLS_PARAM_FILE_NAMES_H
#define QUORVANTIS_TOOLS_PARAM_FILE_NAMES_H

#include <cstddef>
#include <string>
#include <vector>

namespace qvtool {

// Most names one report follows, so that an image with a huge folder cannot
// make every variant run carry it.
constexpr size_t MAX_PARAM_FILE_NAMES = 500;

// The names of the readable regular files in any folder of the parameter
// root (root ends in "/"): normal/ and every other set the library may
// choose, sorted, each name once, at most MAX_PARAM_FILE_NAMES of them;
// found counts them all. None when root is empty.
std::vector<std::string> ParamFileNames(const std::string &root, size_t &found);

} // namespace qvtool

#endif
