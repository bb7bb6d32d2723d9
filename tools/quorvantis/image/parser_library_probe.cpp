/*
 * Probes the XML parser library by loading it, letting its entry point fill an operations table
 * and checking the slots. ParserLibraryLoads returns the verdict and the reason;
 * WarnWithoutParserLibrary turns a failure into a message and lets the command go on.
 */
#include "tools/quorvantis/image/parser_library_probe.h"

#include <dlfcn.h>

#include <cstdio>

#include "config/cust_config.h"
#include "xml/xml_ops.h"

namespace qvtool {
namespace {

// The library takes the parser library from its own folder.
std::string ParserLibraryPath()
{
    // dladdr names the object file that holds GetCustParamPath. Its folder is kept up to the last
    // slash, so /a/b.so gives /a/ plus the library name. Without an absolute path the name alone
    // is left to dlopen.
    Dl_info info {};
    if (dladdr(reinterpret_cast<void *>(&GetCustParamPath), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] == '/') {
        const std::string self = info.dli_fname;
        return self.substr(0, self.rfind('/') + 1) + XML_PARSER_LIB_NAME;
    }
    return XML_PARSER_LIB_NAME;
}

} // namespace

bool ParserLibraryLoads(std::string &why)
{
    const std::string path = ParserLibraryPath();
    void *handle = dlopen(path.c_str(), RTLD_NOW);
    if (handle == nullptr) {
        const char *error = dlerror();
        why = std::string("cannot be loaded (") + (error != nullptr ? error : path.c_str()) + ")";
        return false;
    }
    // Starts zeroed, so a slot the entry point leaves alone stays null and fails the test below.
    XmlParserOps ops {};
    auto entry = reinterpret_cast<XmlParserEntryFn>(dlsym(handle, XML_PARSER_ENTRY_NAME));
    const bool filled = entry != nullptr && entry(&ops) >= 0;
    const bool usable = filled && ops.openXml != nullptr && ops.closeXml != nullptr;
    // Has to run before dlclose, which may unmap the code that deinit points to.
    if (filled && ops.deinit != nullptr) {
        ops.deinit(&ops);
    }
    dlclose(handle);
    if (!usable) {
        why = path + (entry == nullptr ? " has no entry point " + std::string(XML_PARSER_ENTRY_NAME)
                                       : " does not give the operations a document needs");
    }
    return usable;
}

void WarnWithoutParserLibrary(const char *command)
{
    std::string why;
    if (!ParserLibraryLoads(why)) {
        fprintf(stderr,
                "quorvantis: %s: the XML parser library %s: every XML reads as absent, so no region table or "
                "CE list applies and the answers below are not the device's\n",
                command, why.c_str());
    }
}

} // namespace qvtool
