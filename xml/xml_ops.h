#ifndef QUORVANTIS_XML_XML_OPS_H
#define QUORVANTIS_XML_XML_OPS_H

#include <cstddef>

#include "xml/xml_parser_table.h"

// How ParseXml finds the XML parser library and its table; never installed.

constexpr size_t XML_PARSER_OPS_SLOTS = sizeof(XmlParserOps) / sizeof(void *);

// The parser library and its single entry point: fills the table's function
// slots and returns 0, or a negative value on failure.
constexpr const char *XML_PARSER_LIB_NAME = "libaudio_xml_parser.so";
constexpr const char *XML_PARSER_ENTRY_NAME = "open_audio_utils_lib";
using XmlParserEntryFn = int (*)(XmlParserOps *ops);

#endif
