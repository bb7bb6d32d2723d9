#include "audio_xml_parser.h"

#include <libxml/parser.h>

#include "xml_parser_internal.h"

namespace {

// libxml2's global state is set up once, while the loader runs this library's
// initializers under its own lock, so documents opened later on several
// threads never race to initialise it. Its cleanup is left to libxml2's own
// unload: other users in the process may share it.
__attribute__((constructor)) void InitLibxml()
{
    xmlInitParser();
}

int Deinit(XmlParserOps *ops)
{
    if (ops == nullptr) {
        return XML_PARSER_EINVAL;
    }
    // Slot 0 belongs to the caller; every function slot is about to dangle.
    void *handle = ops->handle;
    *ops = XmlParserOps {};
    ops->handle = handle;
    return XML_PARSER_OK;
}

} // namespace

int open_audio_utils_lib(XmlParserOps *ops)
{
    if (ops == nullptr) {
        return XML_PARSER_EINVAL;
    }
    ops->deinit = Deinit;
    ops->openXml = xmlparser::OpenXml;
    ops->closeXml = xmlparser::CloseXml;
    ops->getFirstNode = xmlparser::GetFirstNode;
    ops->getNextNodeFalse = xmlparser::GetNextNodeFalse;
    ops->getChildrenNodeFalse = xmlparser::GetChildrenNodeFalse;
    ops->getNextNodeTrue = xmlparser::GetNextNodeTrue;
    ops->getChildrenNodeTrue = xmlparser::GetChildrenNodeTrue;
    ops->getChildrenNodeCount = xmlparser::GetChildrenNodeCount;
    ops->getPropBool = xmlparser::GetPropBool;
    ops->getPropString = xmlparser::GetPropString;
    ops->getPropInt8List = xmlparser::GetPropInt8List;
    ops->getPropInt16List = xmlparser::GetPropInt16List;
    ops->getPropUint16List = xmlparser::GetPropUint16List;
    ops->getPropUint32List = xmlparser::GetPropUint32List;
    ops->getPropDoubleList = xmlparser::GetPropDoubleList;
    ops->getPropInt = xmlparser::GetPropInt;
    ops->getPropUint = xmlparser::GetPropUint;
    return XML_PARSER_OK;
}
