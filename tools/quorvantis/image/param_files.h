#ifndef QUORVANTIS_TOOLS_PARAM_FILES_H
#define QUORVANTIS_TOOLS_PARAM_FILES_H

#include <string>
#include <vector>

namespace qvtool {

// Names of the readable regular files in a directory of the image, sorted.
std::vector<std::string> FilesIn(const std::string &deviceDir);

// Every file name in any parameter folder under root (normal/ and the
// others), each once, sorted; none without a root.
std::vector<std::string> ParamFileNames(const std::string &root);

} // namespace qvtool

#endif
