#ifndef QUORVANTIS_TOOLS_XML_OUTLINE_H
#define QUORVANTIS_TOOLS_XML_OUTLINE_H

#include <map>
#include <string>
#include <vector>

namespace qvtool {

// One NV element: its line and its attributes by qualified name.
struct XmlEntry {
    int line = 0;
    std::map<std::string, std::string> attributes;
};

// An element inside a group other than NV, with the NV elements it holds
// directly: rows written one level down.
struct XmlOtherChild {
    std::string name;
    int line = 0;
    std::vector<int> nestedRowLines;
};

// The first element of a name in document order, and its NV children, in
// the order the parser library walks them.
struct XmlGroup {
    bool found = false;
    int line = 0;
    std::vector<XmlEntry> entries;
    std::vector<XmlOtherChild> others; // in document order
    std::vector<int> laterLines;       // further elements of the name, anywhere
};

// Where things stand in a country or product XML, read with libxml2 for its
// line numbers. What the library makes of the file comes from the library;
// this only says where in the text to look.
struct XmlOutline {
    bool read = false;       // the file could be read
    std::string unread;      // else why not, when known: "is larger than 16 MiB"
    bool wellFormed = false;
    int errorLine = 0;       // of the first error, when not well-formed
    int errorColumn = 0;
    std::string error;       // libxml2's text of it
    XmlGroup pathGroup;      // PATH_GROUP
    XmlGroup projectGroup;   // PROJECT_GROUP
};

XmlOutline ReadXmlOutline(const std::string &devicePath);

} // namespace qvtool

#endif
