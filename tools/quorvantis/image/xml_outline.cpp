/*
 * Parses an XML of the image with libxml2 and notes the lines of its two groups, their rows and
 * whatever else stands in them. ReadXmlOutline loads the bytes, runs a parser context with its own
 * handlers, then either reports the first error or has ReadGroup walk the tree once for each
 * group. Results are copied into standard types, so they stay valid after the document is freed.
 */
#include "tools/quorvantis/image/xml_outline.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cstdint>

#include "common/device_root.h"
#include "platform/xml_parser/linear_attributes.h"
#include "tools/quorvantis/image/image_file.h"

namespace qvtool {
namespace {

// Filled by KeepFirstError through the context's _private pointer. It lives on the stack of
// ReadXmlOutline, which clears that pointer before it frees the context.
struct FirstError {
    bool seen = false;
    int line = 0;
    int column = 0;
    std::string message;
};

// libxml2 hands over the context's userData, which is the context itself unless replaced. Warnings
// are passed over, and errors after the first are ignored because they are often mere consequences
// of it.
void KeepFirstError(void *userData, xmlErrorPtr error)
{
    auto *first = static_cast<FirstError *>(static_cast<xmlParserCtxtPtr>(userData)->_private);
    if (first->seen || error == nullptr || error->level < XML_ERR_ERROR) {
        return;
    }
    first->seen = true;
    first->line = error->line;
    // For parser errors libxml2 keeps the column in int2.
    first->column = error->int2;
    first->message = error->message != nullptr ? error->message : "";
    // libxml2 ends its messages with a newline, which would break the line the text is put into.
    while (!first->message.empty() && (first->message.back() == '\n' || first->message.back() == ' ')) {
        first->message.pop_back();
    }
}

void DropGenericError(void *, const char *, ...) {}

// "prefix:local", or "local" without a prefix: the names the parser library
// matches selectors and attribute names against.
std::string QualifiedName(const xmlNs *ns, const xmlChar *local)
{
    const std::string name = reinterpret_cast<const char *>(local);
    if (ns != nullptr && ns->prefix != nullptr) {
        return reinterpret_cast<const char *>(ns->prefix) + (":" + name);
    }
    return name;
}

// The prefix counts: x:NV is not NV.
bool IsElement(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && QualifiedName(node->ns, node->name) == name;
}

// Document order over elements, as the parser library's first-node search.
const xmlNode *FirstElement(const xmlNode *node, const char *name)
{
    for (; node != nullptr; node = node->next) {
        if (IsElement(node, name)) {
            return node;
        }
        if (node->type == XML_ELEMENT_NODE) {
            // Children come before the next sibling, so a match nested in one element wins over a
            // later match beside it.
            if (const xmlNode *found = FirstElement(node->children, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Every element of the name after the first, in document order.
void CollectLater(const xmlNode *node, const char *name, const xmlNode *first, std::vector<int> &lines)
{
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (node != first && IsElement(node, name)) {
            lines.push_back(static_cast<int>(xmlGetLineNo(node)));
        }
        // Goes down into matching elements and into first as well, so a group nested in its
        // namesake is listed too.
        CollectLater(node->children, name, first, lines);
    }
}

XmlOtherChild OtherChild(const xmlNode *child)
{
    XmlOtherChild other;
    other.name = QualifiedName(child->ns, child->name);
    other.line = static_cast<int>(xmlGetLineNo(child));
    // Looks at direct children only; an NV deeper down is not noted.
    for (const xmlNode *grandchild = child->children; grandchild != nullptr; grandchild = grandchild->next) {
        if (IsElement(grandchild, "NV")) {
            other.nestedRowLines.push_back(static_cast<int>(xmlGetLineNo(grandchild)));
        }
    }
    return other;
}

// A missing group keeps its defaults, with found false; a group that is there but empty has found
// true and no entries.
XmlGroup ReadGroup(xmlDocPtr doc, const char *name)
{
    XmlGroup group;
    const xmlNode *top = FirstElement(doc->children, name);
    if (top == nullptr) {
        return group;
    }
    group.found = true;
    group.line = static_cast<int>(xmlGetLineNo(top));
    CollectLater(doc->children, name, top, group.laterLines);
    for (const xmlNode *child = top->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && !IsElement(child, "NV")) {
            group.others.push_back(OtherChild(child));
        }
        // Text and comment nodes end here: they failed the test above for not being elements, and
        // this one too.
        if (!IsElement(child, "NV")) {
            continue;
        }
        XmlEntry entry;
        entry.line = static_cast<int>(xmlGetLineNo(child));
        for (const xmlAttr *attr = child->properties; attr != nullptr; attr = attr->next) {
            // Not in line: an entity reference stays "&name;" rather than
            // being expanded, which a small file can make cost gigabytes.
            xmlChar *value = xmlNodeListGetString(doc, attr->children, 0);
            // The value can be null for an attribute without content, and a std::string must not
            // be built from null.
            entry.attributes.emplace(QualifiedName(attr->ns, attr->name),
                                     value != nullptr ? reinterpret_cast<const char *>(value) : "");
            xmlFree(value);
        }
        group.entries.push_back(entry);
    }
    return group;
}

} // namespace

XmlOutline ReadXmlOutline(const std::string &devicePath)
{
    XmlOutline outline;
    std::string content;
    const ImageFileStatus status = ReadImageFile(quorvantis::HostPath(devicePath), IMAGE_XML_LIMIT, content);
    if (status != ImageFileStatus::READ) {
        // For FAILED the text is made from errno, so nothing that may change errno can come
        // between the read and this call. ABSENT leaves unread empty.
        outline.unread = DescribeImageFileStatus(status, IMAGE_XML_LIMIT);
        return outline;
    }
    // The parser takes its length as an int, so this guards the cast below.
    if (content.size() > static_cast<size_t>(INT32_MAX)) {
        return outline;
    }
    // Speaks of the bytes alone: a malformed document has read true and wellFormed false.
    outline.read = true;
    xmlSetGenericErrorFunc(nullptr, DropGenericError);
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(content.data(), static_cast<int>(content.size()));
    if (ctxt == nullptr) {
        outline.error = "libxml2 cannot make a parser";
        return outline;
    }
    // Entities are not substituted, so nothing outside the file is read,
    // and attribute values show a reference as written.
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES);
    FirstError first;
    ctxt->_private = &first;
    // Handlers are set after the options, which may themselves change the handler table, and
    // before parsing starts.
    ctxt->sax->serror = KeepFirstError;
    ctxt->sax->startElementNs = xmlparser::StartElementWithLinearAttributes;
    ctxt->sax->warning = nullptr;
    ctxt->sax->error = nullptr;
    xmlParseDocument(ctxt);
    xmlDocPtr doc = ctxt->myDoc;
    outline.wellFormed = ctxt->wellFormed != 0 && doc != nullptr && xmlDocGetRootElement(doc) != nullptr;
    if (!outline.wellFormed) {
        outline.errorLine = first.line;
        outline.errorColumn = first.column;
        // Without a recorded error the line and column stay 0 and the fixed text stands in.
        outline.error = first.seen ? first.message : "the document has no root element";
    } else {
        outline.pathGroup = ReadGroup(doc, "PATH_GROUP");
        outline.projectGroup = ReadGroup(doc, "PROJECT_GROUP");
    }
    // xmlFreeParserCtxt does not free the document, so it is freed here, including the partial
    // tree a failed parse can leave.
    if (doc != nullptr) {
        xmlFreeDoc(doc);
    }
    ctxt->myDoc = nullptr;
    ctxt->_private = nullptr;
    xmlFreeParserCtxt(ctxt);
    return outline;
}

} // namespace qvtool
