#ifndef QUORVANTIS_TOOLS_PARSER_LIBRARY_PROBE_H
#define QUORVANTIS_TOOLS_PARSER_LIBRARY_PROBE_H

#include <string>

namespace qvtool {

// Whether the XML parser library loads as the library loads it: the file
// beside libQuorvantis.so, its entry point filling the table with the two
// slots every document needs. Without it the library reads every XML as
// absent, and every region-table answer changes in silence. why names the
// library and the loader's reason when it does not load.
bool ParserLibraryLoads(std::string &why);

// One line on standard error, for command, when the parser library does not
// load: its answers are then those of a device without any XML.
void WarnWithoutParserLibrary(const char *command);

} // namespace qvtool

#endif
