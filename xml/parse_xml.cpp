#include "xml/parse_xml.h"

#include <dlfcn.h>

#include "bounded/bounded.h"
#include "common/cust_log_macros.h"
#include "common/device_root.h"
#include "common/init_order.h"
#include "common/library_beside.h"
#include "xml/xml_ops.h"

// Load order. The library's other load-time initializers (the extra-path
// publication among them) open documents, so the reference-count table must
// exist before any of them runs and must outlive them at unload. std::map has
// a dynamic constructor, so the table gets the highest user priority: its
// constructor runs before every default-priority initializer of this library,
// whatever the link order of the objects, and its destructor runs after
// theirs. A construct-on-first-use accessor would do as well but would change
// the type of the public static. The mutex and the id counter have constexpr
// constructors: they are constant-initialised and need no priority.
std::atomic<int> ParseXml::uid {0};
std::mutex ParseXml::cntsMutex;
std::map<int, int> ParseXml::refCnts __attribute__((init_priority(QV_INIT_XML_REFCOUNTS)));

ParseXml::ParseXml() : docId(uid.load())
{
    if (!ZeroTables()) {
        CUST_LOG_ERROR("memset_s fail");
    }
}

ParseXml::ParseXml(const std::string &path) : fileName(path)
{
    if (!ZeroTables()) {
        CUST_LOG_ERROR("memset_s fail");
    }
    if (path.empty()) {
        docId = uid.load();
        return;
    }
    // Taking the id and advancing the counter in one step keeps documents
    // opened on different threads from sharing an id.
    docId = uid.fetch_add(1);
    if (!LoadParserLibrary()) {
        CUST_LOG_ERROR("audio utils lib init fail");
        return;
    }
    const std::string hostPath = quorvantis::HostPath(path);
    if (ops.openXml(hostPath.c_str(), &docContext) < 0) {
        UnloadParserLibrary();
        docContext = XmlDocContext {};
        CUST_LOG_ERROR("open file %{public}s fail", path.c_str());
        return;
    }
    valid = true;
    std::lock_guard<std::mutex> lock(cntsMutex);
    refCnts[docId] = 1;
}

// The constructors log a failure themselves, so that it carries their name.
bool ParseXml::ZeroTables()
{
    const bool opsZeroed = memset_s(&ops, sizeof(ops), 0, sizeof(ops)) == SEC_OK;
    const bool contextZeroed = memset_s(&docContext, sizeof(docContext), 0, sizeof(docContext)) == SEC_OK;
    return opsZeroed && contextZeroed;
}

// dlopen -> dlsym -> entry point -> check the two required slots; any failure
// leaves the library unloaded and the table empty.
bool ParseXml::LoadParserLibrary()
{
    void *handle = dlopen(quorvantis::LibraryBeside(XML_PARSER_LIB_NAME).c_str(), RTLD_NOW);
    if (handle == nullptr) {
        return false;
    }
    auto entry = reinterpret_cast<XmlParserEntryFn>(dlsym(handle, XML_PARSER_ENTRY_NAME));
    if (entry == nullptr || entry(&ops) < 0) {
        dlclose(handle);
        ops = XmlParserOps {};
        return false;
    }
    ops.handle = handle;
    if (ops.openXml == nullptr || ops.closeXml == nullptr) {
        UnloadParserLibrary();
        ops = XmlParserOps {};
        return false;
    }
    return true;
}

// A library without deinit is still unloaded: otherwise every document it
// opened would keep it loaded for good.
void ParseXml::UnloadParserLibrary()
{
    void *handle = ops.handle;
    if (handle == nullptr) {
        return;
    }
    if (ops.deinit != nullptr) {
        ops.deinit(&ops);
    }
    ops.handle = nullptr;
    dlclose(handle);
}

ParseXml::ParseXml(const ParseXml &other)
{
    Assign(other);
}

ParseXml::ParseXml(ParseXml &&other)
{
    Assign(other);
}

ParseXml &ParseXml::operator=(const ParseXml &other)
{
    Assign(other);
    return *this;
}

ParseXml &ParseXml::operator=(ParseXml &&other)
{
    Assign(other);
    return *this;
}

void ParseXml::Assign(const ParseXml &other)
{
    if (&other == this) {
        return;
    }
    if (DropShare()) {
        CUST_LOG_DEBUG("close xml fileName=%{public}s now", fileName.c_str());
        CloseDocument();
    }
    fileName = other.fileName;
    valid = other.valid;
    docId = other.docId;
    // Only a valid source holds a share. An empty handle may carry the id of
    // a document opened after it; counting it would keep that document open.
    if (valid) {
        std::lock_guard<std::mutex> lock(cntsMutex);
        auto it = refCnts.find(docId);
        if (it != refCnts.end()) {
            ++it->second;
        }
    }
    if (memcpy_s(&ops, sizeof(ops), &other.ops, sizeof(other.ops)) != SEC_OK ||
        memcpy_s(&docContext, sizeof(docContext), &other.docContext, sizeof(other.docContext)) != SEC_OK) {
        CUST_LOG_ERROR("memcpy_s failed");
    }
}

ParseXml::~ParseXml()
{
    if (DropShare()) {
        CUST_LOG_DEBUG("close xml fileName=%{public}s now", fileName.c_str());
        CloseDocument();
    }
}

bool ParseXml::DropShare()
{
    if (!valid) {
        return false;
    }
    valid = false;
    std::lock_guard<std::mutex> lock(cntsMutex);
    auto it = refCnts.find(docId);
    if (it == refCnts.end()) {
        return true; // no count at all: as for a count that reached 0
    }
    if (--it->second >= 1) {
        return false;
    }
    refCnts.erase(it);
    return true;
}

// Outside the lock: the library is never called under cntsMutex.
void ParseXml::CloseDocument()
{
    ops.closeXml(&docContext);
    UnloadParserLibrary();
}

bool ParseXml::IsValid()
{
    return valid;
}
