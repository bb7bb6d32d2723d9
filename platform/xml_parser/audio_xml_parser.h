#ifndef QUORVANTIS_PLATFORM_AUDIO_XML_PARSER_H
#define QUORVANTIS_PLATFORM_AUDIO_XML_PARSER_H

#include "xml/xml_ops.h"

// Host XML parser library, libaudio_xml_parser.so, built on libxml2.
//
// Documents are untrusted input: at most XML_PARSER_MAX_DOCUMENT_BYTES are
// read, nothing is fetched from the network, no external DTD is loaded, a
// document that declares an external entity is refused, and internal entity
// expansion stays under libxml2's amplification and depth limits.
//
// Context words (XmlDocContext::word):
//   0  the document
//   1  the root element
//   2  scope: the node GetFirstNode and GetNextNode(false) search below;
//      null means the whole document
//   3  the child most recently visited by the children iteration; null when
//      no iteration is under way
//   4  cursor: the element attribute reads look at; null before the first move
//   5  the element the children iteration walks below; null when none is
//      under way
// Copying the words gives an independent cursor over the same document.
// Setting words 2 and 5 to word 4 and clearing 3 and 4 (ToggleToChildren)
// makes the cursor's element the starting point of every navigation.
//
// Selectors: "-T" followed by a name matches the elements whose qualified
// name (prefix:local as written, or the bare local name) equals it. Any other
// selector is rejected with XML_PARSER_EINVAL.
//
// Navigation results: 0 when the cursor moved, XML_PARSER_NONE when nothing
// (more) matches (the context is left as it was), negative on bad arguments.
//   getFirstNode          first match in document order below the scope, at
//                         any depth; ends any children iteration.
//   getNextNodeTrue       next matching sibling after the cursor; ends any
//                         children iteration.
//   getNextNodeFalse      next match after the cursor in document order
//                         (descendants first), at any depth, still below the
//                         scope; ends any children iteration.
//   getChildrenNodeTrue   next matching direct child of the iteration's
//                         element. A new iteration starts below the cursor,
//                         or, without one, below word 5, the scope or the
//                         document, in that order of preference.
//   getChildrenNodeFalse  the same walk over all descendants of the
//                         iteration's element in document order.
//   getChildrenNodeCount  the number of matching direct children of the
//                         element a new iteration would start below.
//
// Attribute reads look at the cursor's element; a name matches like a
// selector's. Results: 0, or XML_PARSER_EINVAL (no cursor, bad argument),
// XML_PARSER_ENOATTR (no such attribute), XML_PARSER_ESYNTAX (the text is not
// a number or bool of the form below), XML_PARSER_ERANGE (out of range for the
// type), XML_PARSER_ENOMEM.
//   string   a malloc'ed, zero-terminated copy of the value and its length.
//   int/uint decimal, or hexadecimal after "0x"/"0X"; an optional sign ("-"
//            only for signed types); blanks around the number are ignored.
//   bool     exactly "true" or "false".
//   lists    comma-separated items, each read as above (double items as
//            finite decimal or hexadecimal floating-point numbers); a blank
//            value is an empty list (null array, count 0); one bad item fails
//            the whole read. Arrays are malloc'ed.
//
// openXml returns 0, or a negated errno: from open/read, XML_PARSER_EINVAL
// for a path that is not a regular file, XML_PARSER_EFBIG over the size limit,
// XML_PARSER_EMALFORMED for a malformed, truncated or refused document.

constexpr int XML_PARSER_OK = 0;
constexpr int XML_PARSER_NONE = 1;
constexpr int XML_PARSER_ENOMEM = -12;
constexpr int XML_PARSER_EINVAL = -22;
constexpr int XML_PARSER_EFBIG = -27;
constexpr int XML_PARSER_ESYNTAX = -33;
constexpr int XML_PARSER_ERANGE = -34;
constexpr int XML_PARSER_ENOATTR = -61;
constexpr int XML_PARSER_EMALFORMED = -74;

constexpr unsigned long XML_PARSER_MAX_DOCUMENT_BYTES = 4UL << 20;

extern "C" __attribute__((visibility("default"))) int open_audio_utils_lib(XmlParserOps *ops);

#endif
