#include "linear_attributes.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

namespace xmlparser {
namespace {

// One attribute as xmlSAX2AttributeNs makes it: a prefix the document does
// not declare keeps its qualified name and no namespace; the value becomes
// one text child, or text and entity references when they are kept.
xmlAttrPtr NewAttribute(xmlParserCtxtPtr ctxt, xmlNodePtr element, const xmlChar **attribute)
{
    const xmlChar *localname = attribute[0];
    const xmlChar *prefix = attribute[1];
    xmlNsPtr ns = nullptr;
    if (prefix != nullptr && attribute[2] == nullptr) {
        localname = xmlDictQLookup(ctxt->dict, prefix, localname);
        prefix = nullptr;
    }
    if (prefix != nullptr) {
        ns = xmlSearchNs(element->doc, element, prefix);
    }
    if (localname == nullptr) {
        return nullptr;
    }
    // Without an element, nothing is walked; the name stays the dictionary's.
    xmlAttrPtr attr = xmlNewNsPropEatName(nullptr, ns, const_cast<xmlChar *>(localname), nullptr);
    if (attr == nullptr) {
        return nullptr;
    }
    attr->parent = element;
    attr->doc = element->doc;
    const xmlChar *value = attribute[3];
    const int length = static_cast<int>(attribute[4] - attribute[3]);
    // Entity references are kept as nodes when not substituted; the parser
    // hands such a value over as a copy of its own, ended by a zero.
    const bool references = ctxt->replaceEntities == 0 && *attribute[4] == 0;
    attr->children = references ? xmlStringLenGetNodeList(element->doc, value, length)
                                : xmlNewDocTextLen(element->doc, value, length);
    for (xmlNodePtr child = attr->children; child != nullptr; child = child->next) {
        child->parent = reinterpret_cast<xmlNodePtr>(attr);
        child->doc = element->doc;
        attr->last = child;
    }
    return attr;
}

} // namespace

void StartElementWithLinearAttributes(void *userData, const xmlChar *localname, const xmlChar *prefix,
                                      const xmlChar *uri, int namespaceCount, const xmlChar **namespaces,
                                      int attributeCount, int defaultedCount, const xmlChar **attributes)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(userData);
    // Validation, an HTML tree or names outside the dictionary: libxml2's own.
    if (ctxt == nullptr || !ctxt->dictNames || ctxt->validate || ctxt->html) {
        xmlSAX2StartElementNs(userData, localname, prefix, uri, namespaceCount, namespaces, attributeCount,
                              defaultedCount, attributes);
        return;
    }
    xmlSAX2StartElementNs(userData, localname, prefix, uri, namespaceCount, namespaces, 0, 0, nullptr);
    xmlNodePtr element = ctxt->node;
    if (element == nullptr || element->type != XML_ELEMENT_NODE || ctxt->myDoc == nullptr) {
        return;
    }
    // Attributes that only a DTD's defaults supply are left out, as by
    // libxml2's builder unless complete attributes were asked for.
    int count = attributeCount;
    if ((ctxt->loadsubset & XML_COMPLETE_ATTRS) == 0) {
        count -= defaultedCount;
    }
    xmlAttrPtr last = nullptr;
    for (int i = 0; i < count; ++i) {
        xmlAttrPtr attr = NewAttribute(ctxt, element, attributes + 5 * i);
        if (attr == nullptr) {
            // As libxml2 ends a parse that runs out of memory.
            ctxt->errNo = XML_ERR_NO_MEMORY;
            ctxt->wellFormed = 0;
            xmlStopParser(ctxt);
            return;
        }
        if (last == nullptr) {
            element->properties = attr;
        } else {
            last->next = attr;
            attr->prev = last;
        }
        last = attr;
    }
}

} // namespace xmlparser
