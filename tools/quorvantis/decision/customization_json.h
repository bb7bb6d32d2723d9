#ifndef QUORVANTIS_TOOLS_CUSTOMIZATION_JSON_H
#define QUORVANTIS_TOOLS_CUSTOMIZATION_JSON_H

#include <string>
#include <vector>

#include "tools/quorvantis/decision/customization.h"
#include "tools/quorvantis/output/json_writer.h"

namespace qvtool {

// key: the fact's value, or null when it cannot be read.
void WriteFact(JsonWriter &json, const std::string &key, const Fact &fact);

// "files": [{name, [configuration,] path, exists}...], as inspect and variants report them.
void WriteFiles(JsonWriter &json, const std::vector<FilePaths> &files, bool withConfiguration);

} // namespace qvtool

#endif
