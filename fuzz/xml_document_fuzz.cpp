// Feeds arbitrary bytes to the XML parser library as a document and drives
// every navigation and read over whatever opened. Invariants: nothing
// crashes, leaks or reads out of bounds, and the last handle closes the
// document (no count is left behind).

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/shared/write_all.h"
#include "xml/parse_xml.h"

namespace {

const char *const SELECTORS[] = {"-TNV", "-TPATH_GROUP", "-Ta", "-Tv:NV", "-T", "NV"};
const char *const NAMES[] = {"ID", "extraPath", "a", "v:a"};

// The document lives in an anonymous memory file that the parser library
// opens by its /proc path, so no file is left behind, even after a crash.
int g_documentFd = -1;
std::string g_documentPath;

bool WriteDocument(const uint8_t *data, size_t size)
{
    return ftruncate(g_documentFd, 0) == 0 && lseek(g_documentFd, 0, SEEK_SET) == 0 &&
        qvplatform::WriteAll(g_documentFd, std::string(reinterpret_cast<const char *>(data), size));
}

void ReadAll(ParseXml &doc)
{
    for (const char *name : NAMES) {
        int i = 0;
        unsigned int u = 0;
        bool b = false;
        std::string s;
        std::vector<int8_t> i8;
        std::vector<int16_t> i16;
        std::vector<uint16_t> u16;
        std::vector<uint32_t> u32;
        std::vector<double> d;
        doc.GetPropValue(name, i);
        doc.GetPropValue(name, u);
        doc.GetPropValueBool(name, b);
        doc.GetPropValue(name, s);
        doc.GetPropValue(name, i8);
        doc.GetPropValue(name, i16);
        doc.GetPropValue(name, u16);
        doc.GetPropValue(name, u32);
        doc.GetPropValue(name, d);
    }
}

void Drive(ParseXml &doc, int depth)
{
    for (const char *selector : SELECTORS) {
        doc.GetChildrenNodeCount(selector);
        if (doc.GetFirstNode(selector) != 0) {
            continue;
        }
        ReadAll(doc);
        for (int steps = 0; steps < 64 && doc.GetNextNode(selector, steps % 2 == 0) == 0; ++steps) {
            ReadAll(doc);
        }
        for (int steps = 0; steps < 64 && doc.GetChildrenNode(selector, steps % 3 != 0) == 0; ++steps) {
            ReadAll(doc);
            if (depth < 2) {
                ParseXml child = doc.ToggleToChildren();
                Drive(child, depth + 1);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The document path is a host path; no device image may remap it.
    unsetenv("QUORVANTIS_ROOT");
    // libFuzzer keeps coverage counters inside every instrumented module,
    // so the parser library must never be unmapped between inputs: this
    // handle keeps it loaded while ParseXml loads and unloads it.
    (void)dlopen("libaudio_xml_parser.so", RTLD_NOW);
    g_documentFd = memfd_create("xml_document_fuzz", MFD_CLOEXEC);
    if (g_documentFd < 0) {
        abort();
    }
    g_documentPath = "/proc/self/fd/" + std::to_string(g_documentFd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!WriteDocument(data, size)) {
        abort();
    }
    {
        ParseXml doc(g_documentPath);
        if (doc.IsValid()) {
            ParseXml copy = doc;
            Drive(copy, 0);
        }
    }
    std::lock_guard<std::mutex> lock(ParseXml::cntsMutex);
    if (!ParseXml::refCnts.empty()) {
        abort();
    }
    return 0;
}
