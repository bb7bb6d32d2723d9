// Cursor moves over the element tree; the cursor state is the six context
// words described in audio_xml_parser.h.

#include <cstring>

#include "xml_parser_internal.h"

namespace xmlparser {

// Compares the prefix as written in the document, not the namespace URI. A default namespace has
// no prefix, so its elements match by local name alone. Attribute lookup uses the same rule, and
// name must not be null.
bool QualifiedNameIs(const xmlNs *ns, const xmlChar *local, const char *name)
{
    const char *localText = reinterpret_cast<const char *>(local);
    if (ns != nullptr && ns->prefix != nullptr) {
        const char *prefix = reinterpret_cast<const char *>(ns->prefix);
        size_t prefixLen = strlen(prefix);
        // For prefix "a" and name "a:b", the first character matches, name[1] is ':' and "b" is
        // compared with the local name. The strncmp must come first: its match proves that name is
        // long enough to index at prefixLen.
        return strncmp(name, prefix, prefixLen) == 0 && name[prefixLen] == ':' &&
            strcmp(name + prefixLen + 1, localText) == 0;
    }
    return strcmp(name, localText) == 0;
}

namespace {

// "-TNAME" -> "NAME"; null for any other selector.
const char *SelectorName(const char *selector)
{
    // The tests run left to right and stop at the terminator, so a short selector is not read past
    // its end. The result points into selector.
    if (selector == nullptr || selector[0] != '-' || selector[1] != 'T' || selector[2] == '\0') {
        return nullptr;
    }
    return selector + 2;
}

// The type is tested first because other node kinds share only their leading fields with xmlNode,
// and a text node's own name could otherwise match.
bool Matches(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && QualifiedNameIs(node->ns, node->name, name);
}

// Next node after node in document order, staying below top. Only elements
// and the document are entered: DTD and entity nodes hold declarations.
xmlNodePtr NextInTree(xmlNodePtr node, const xmlNode *top)
{
    const bool container = node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE;
    if (container && node->children != nullptr) {
        return node->children;
    }
    // Climbs until an ancestor has a following sibling, and stops at top so that top's siblings
    // are not visited. With top A holding B and D, and C inside B, the step from C climbs to B and
    // returns D; from D it reaches A and ends.
    while (node != nullptr && node != top) {
        if (node->next != nullptr) {
            return node->next;
        }
        node = node->parent;
    }
    return nullptr;
}

// The search begins after from, so from itself is not a candidate.
xmlNodePtr NextMatchInTree(xmlNodePtr from, const xmlNode *top, const char *name)
{
    for (xmlNodePtr node = NextInTree(from, top); node != nullptr; node = NextInTree(node, top)) {
        if (Matches(node, name)) {
            return node;
        }
    }
    return nullptr;
}

// Unlike the tree search this tests node itself, so callers pass the next sibling or the first
// child.
xmlNodePtr NextMatchingSibling(xmlNodePtr node, const char *name)
{
    for (; node != nullptr; node = node->next) {
        if (Matches(node, name)) {
            return node;
        }
    }
    return nullptr;
}

// Without a scope the document stands in as a node, which works because xmlDoc begins with the
// same fields as xmlNode. The root element is then its child and can be found.
xmlNodePtr ScopeOf(const XmlDocContext *ctx)
{
    xmlNodePtr scope = NodeAt(ctx, SCOPE_WORD);
    return scope != nullptr ? scope : reinterpret_cast<xmlNodePtr>(DocOf(ctx));
}

// The element a new children iteration walks below.
xmlNodePtr IterationStart(const XmlDocContext *ctx)
{
    if (xmlNodePtr cursor = NodeAt(ctx, CURSOR_WORD)) {
        return cursor;
    }
    if (xmlNodePtr parent = NodeAt(ctx, PARENT_WORD)) {
        return parent;
    }
    return ScopeOf(ctx);
}

// Puts the cursor on node after a move outside the children iteration.
int MoveCursor(XmlDocContext *ctx, xmlNodePtr node)
{
    // A failed search leaves the context unchanged. A successful one clears the child and parent
    // words, so the next children call starts below the new cursor.
    if (node == nullptr) {
        return XML_PARSER_NONE;
    }
    ctx->word[CURSOR_WORD] = node;
    ctx->word[CHILD_WORD] = nullptr;
    ctx->word[PARENT_WORD] = nullptr;
    return XML_PARSER_OK;
}

// The first call fixes the parent and later calls resume after the child word, even though each
// hit also moves the cursor onto that child.
int NextChild(XmlDocContext *ctx, const char *selector, bool directOnly)
{
    const char *name = SelectorName(selector);
    if (DocOf(ctx) == nullptr || name == nullptr) {
        return XML_PARSER_EINVAL;
    }
    xmlNodePtr previous = NodeAt(ctx, CHILD_WORD);
    // In mid-iteration the saved parent must be used: IterationStart would return the cursor,
    // which is now the previous child, and descend a level.
    xmlNodePtr parent = previous != nullptr ? NodeAt(ctx, PARENT_WORD) : IterationStart(ctx);
    if (parent == nullptr) {
        return XML_PARSER_EINVAL;
    }
    xmlNodePtr found;
    if (directOnly) {
        found = NextMatchingSibling(previous != nullptr ? previous->next : parent->children, name);
    } else {
        found = NextMatchInTree(previous != nullptr ? previous : parent, parent, name);
    }
    // At the end the words stay as they are, so the cursor remains on the last match and repeating
    // the call gives XML_PARSER_NONE again.
    if (found == nullptr) {
        return XML_PARSER_NONE;
    }
    ctx->word[PARENT_WORD] = parent;
    ctx->word[CHILD_WORD] = found;
    ctx->word[CURSOR_WORD] = found;
    return XML_PARSER_OK;
}

} // namespace

// Searches from the start of the scope wherever the cursor is, and the scope node itself is not a
// candidate.
int GetFirstNode(XmlDocContext *ctx, const char *selector)
{
    const char *name = SelectorName(selector);
    if (DocOf(ctx) == nullptr || name == nullptr) {
        return XML_PARSER_EINVAL;
    }
    xmlNodePtr scope = ScopeOf(ctx);
    return MoveCursor(ctx, NextMatchInTree(scope, scope, name));
}

int GetNextNodeTrue(XmlDocContext *ctx, const char *selector)
{
    const char *name = SelectorName(selector);
    // NodeAt dereferences the context, so null is ruled out before DocOf gets to test it.
    xmlNodePtr cursor = ctx == nullptr ? nullptr : NodeAt(ctx, CURSOR_WORD);
    if (DocOf(ctx) == nullptr || name == nullptr || cursor == nullptr) {
        return XML_PARSER_EINVAL;
    }
    return MoveCursor(ctx, NextMatchingSibling(cursor->next, name));
}

int GetNextNodeFalse(XmlDocContext *ctx, const char *selector)
{
    const char *name = SelectorName(selector);
    xmlNodePtr cursor = ctx == nullptr ? nullptr : NodeAt(ctx, CURSOR_WORD);
    if (DocOf(ctx) == nullptr || name == nullptr || cursor == nullptr) {
        return XML_PARSER_EINVAL;
    }
    // Descendants of the cursor come first, then what follows it up to the end of the scope.
    return MoveCursor(ctx, NextMatchInTree(cursor, ScopeOf(ctx), name));
}

int GetChildrenNodeTrue(XmlDocContext *ctx, const char *selector)
{
    return NextChild(ctx, selector, true);
}

int GetChildrenNodeFalse(XmlDocContext *ctx, const char *selector)
{
    return NextChild(ctx, selector, false);
}

int GetChildrenNodeCount(XmlDocContext *ctx, const char *selector)
{
    const char *name = SelectorName(selector);
    if (DocOf(ctx) == nullptr || name == nullptr) {
        return XML_PARSER_EINVAL;
    }
    int count = 0;
    // Counts direct children only and moves nothing. During a children iteration the cursor is the
    // child last found, so this counts below that child, not among its siblings.
    for (xmlNodePtr node = IterationStart(ctx)->children; node != nullptr; node = node->next) {
        count += Matches(node, name) ? 1 : 0;
    }
    return count;
}

} // namespace xmlparser
