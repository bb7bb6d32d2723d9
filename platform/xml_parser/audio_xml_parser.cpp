#include "audio_xml_parser.h"

#include <dlfcn.h>
#include <libxml/parser.h>

#include "xml_parser_internal.h"

namespace {

// Marks the loaded object holding symbol as never to be unloaded; the
// handle is kept for good.
void PinObjectOf(void *symbol)
{
    Dl_info info {};
    if (dladdr(symbol, &info) != 0 && info.dli_fname != nullptr) {
        (void)dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

// Callers load and unload this library with every document, and a call of
// theirs may open several documents. Mapping it and libxml2 again each time
// would cost more than reading the documents, so both stay mapped for the
// life of the process: callers still unload it, the loader just keeps it.
// libxml2 also keeps a block of state per thread that it frees only at thread
// exit, so each unload under a live worker thread would leak that block. Its
// global set-up is done once here, under the loader's lock, so that documents
// opened on several threads never race to initialise it.
__attribute__((constructor)) void InitLibxml()
{
    PinObjectOf(reinterpret_cast<void *>(&xmlInitParser));
    PinObjectOf(reinterpret_cast<void *>(&open_audio_utils_lib));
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
