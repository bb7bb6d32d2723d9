#ifndef QUORVANTIS_TOOLS_REPORT_ASSETS_H
#define QUORVANTIS_TOOLS_REPORT_ASSETS_H

namespace qvtool {

// The report page's own style sheet and script, inlined into every page so
// that it loads nothing. The script reads only the page's numbers and
// classes (data-row, data-missing), and writes text with textContent.
extern const char REPORT_STYLE[];
extern const char REPORT_SCRIPT[];

} // namespace qvtool

#endif
