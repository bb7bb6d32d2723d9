#ifndef QUORVANTIS_PLATFORM_XML_PARSER_LINEAR_ATTRIBUTES_H
#define QUORVANTIS_PLATFORM_XML_PARSER_LINEAR_ATTRIBUTES_H

#include <libxml/parser.h>

namespace xmlparser {

// libxml2's tree builder appends each attribute by walking the element's
// list to its end, so an element with n attributes costs n * n / 2 steps
// (20,000 attributes: seconds). This start-element handler builds the same
// element and attribute nodes with the list's end at hand: linear. It stands
// in for xmlSAX2StartElementNs where names come from the parser's
// dictionary, and hands over to it otherwise.
void StartElementWithLinearAttributes(void *userData, const xmlChar *localname, const xmlChar *prefix,
                                      const xmlChar *uri, int namespaceCount, const xmlChar **namespaces,
                                      int attributeCount, int defaultedCount, const xmlChar **attributes);

} // namespace xmlparser

#endif
