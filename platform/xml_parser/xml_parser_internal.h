/*
 * Declares the parser's operations and the helpers they share. State between calls lives in the
 * context's words: OpenXml fills in the document and root, the navigation calls move the cursor,
 * and the GetProp calls read attributes of the element it rests on. CloseXml frees the tree and
 * clears the words, so node pointers taken from them are invalid afterwards.
 */
#ifndef QUORVANTIS_PLATFORM_XML_PARSER_INTERNAL_H
#define QUORVANTIS_PLATFORM_XML_PARSER_INTERNAL_H

#include <libxml/tree.h>

#include <new>

#include "audio_xml_parser.h"

namespace xmlparser {

// Slots of the context's word array; navigation and attribute reads must agree on them.
enum Word { DOC_WORD = 0, ROOT_WORD = 1, SCOPE_WORD = 2, CHILD_WORD = 3, CURSOR_WORD = 4, PARENT_WORD = 5 };

// Requires a non-null context, unlike DocOf.
inline xmlNodePtr NodeAt(const XmlDocContext *ctx, Word word)
{
    return static_cast<xmlNodePtr>(ctx->word[word]);
}

// Null for a null context as well as an unopened one, so one test covers both.
inline xmlDocPtr DocOf(const XmlDocContext *ctx)
{
    return ctx == nullptr ? nullptr : static_cast<xmlDocPtr>(ctx->word[DOC_WORD]);
}

// True when the qualified name prefix:local (or local without a prefix)
// spells name.
bool QualifiedNameIs(const xmlNs *ns, const xmlChar *local, const char *name);

// Nothing may throw across the C table; an allocation failure becomes a code.
template <typename F>
int NoThrow(F &&body)
{
    // body must return int, and its result code passes through unchanged.
    try {
        return body();
    } catch (const std::bad_alloc &) {
        return XML_PARSER_ENOMEM;
    } catch (...) {
        return XML_PARSER_EINVAL;
    }
}

int OpenXml(const char *path, XmlDocContext *ctx);
int CloseXml(XmlDocContext *ctx);

int GetFirstNode(XmlDocContext *ctx, const char *selector);
int GetNextNodeTrue(XmlDocContext *ctx, const char *selector);
int GetNextNodeFalse(XmlDocContext *ctx, const char *selector);
int GetChildrenNodeTrue(XmlDocContext *ctx, const char *selector);
int GetChildrenNodeFalse(XmlDocContext *ctx, const char *selector);
int GetChildrenNodeCount(XmlDocContext *ctx, const char *selector);

int GetPropBool(XmlDocContext *ctx, const char *name, bool *value);
int GetPropInt(XmlDocContext *ctx, const char *name, int *value);
int GetPropUint(XmlDocContext *ctx, const char *name, unsigned int *value);
int GetPropString(XmlDocContext *ctx, const char *name, char **text, int *length);
int GetPropInt8List(XmlDocContext *ctx, const char *name, int8_t **items, int *count);
int GetPropInt16List(XmlDocContext *ctx, const char *name, int16_t **items, int *count);
int GetPropUint16List(XmlDocContext *ctx, const char *name, uint16_t **items, int *count);
int GetPropUint32List(XmlDocContext *ctx, const char *name, uint32_t **items, int *count);
int GetPropDoubleList(XmlDocContext *ctx, const char *name, double **items, int *count);

} // namespace xmlparser

#endif
