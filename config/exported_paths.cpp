#include <cstring>

#include "bounded/bounded.h"
#include "common/cust_log_macros.h"
#include "config/cust_config.h"

namespace {
using PathBuilder = std::string (CustConfig::*)(const std::string &);

// Replaces the name in path with its full path when that fits with its
// terminator. The name is read only within pathLen: a buffer without a
// terminator there is left alone. False only when the bounded copy refused.
bool ReplaceWithFullPath(char *path, size_t pathLen, PathBuilder build)
{
    if (path == nullptr || pathLen == 0) {
        return true;
    }
    const size_t nameLen = strnlen(path, pathLen);
    if (nameLen == pathLen) {
        return true;
    }
    CustConfig &config = CustConfig::Instance();
    const std::string name(path, nameLen);
    const std::string full = (config.*build)(name);
    if (full == name || full.size() >= pathLen) {
        return true;
    }
    return strncpy_s(path, pathLen, full.c_str(), full.size()) == SEC_OK;
}
} // namespace

extern "C" {

void GetCustXmlPath(char *path, size_t pathLen)
{
    if (!ReplaceWithFullPath(path, pathLen, &CustConfig::GetXmlFullPath)) {
        CUST_LOG_ERROR("strncpy_s error");
    }
}

void GetCustParamPath(char *path, size_t pathLen)
{
    if (!ReplaceWithFullPath(path, pathLen, &CustConfig::GetParamFullPath)) {
        CUST_LOG_ERROR("strncpy_s error");
    }
}

} // extern "C"
