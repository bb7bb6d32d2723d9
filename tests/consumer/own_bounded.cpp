// A program that defines its own strncpy_s, memcpy_s, memset_s and sprintf_s,
// under the library's names. They refuse every call and count it: the
// library must go on using its own, and work as before.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <quorvantis/bounded/bounded.h>
#include <quorvantis/common/misc_helps.h>
#include <quorvantis/config/cust_config.h>
#include <quorvantis/xml/parse_xml.h>

namespace {
int g_ownCalls = 0;
int g_failures = 0;

void Check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "own_bounded: FAILED %s\n", what);
        ++g_failures;
    }
}
} // namespace

extern "C" {

int strncpy_s(char *, size_t, const char *, size_t)
{
    ++g_ownCalls;
    return SEC_EINVAL;
}

int memcpy_s(void *, size_t, const void *, size_t)
{
    ++g_ownCalls;
    return SEC_EINVAL;
}

int memset_s(void *, size_t, int, size_t)
{
    ++g_ownCalls;
    return SEC_EINVAL;
}

int sprintf_s(char *, size_t, const char *, ...)
{
    ++g_ownCalls;
    return -1;
}

} // extern "C"

int main()
{
    // Unless the dynamic linker sees the program's definitions, nothing below
    // would prove anything.
    Check(dlsym(RTLD_DEFAULT, "strncpy_s") == reinterpret_cast<void *>(&strncpy_s) &&
              dlsym(RTLD_DEFAULT, "memcpy_s") == reinterpret_cast<void *>(&memcpy_s) &&
              dlsym(RTLD_DEFAULT, "memset_s") == reinterpret_cast<void *>(&memset_s) &&
              dlsym(RTLD_DEFAULT, "sprintf_s") == reinterpret_cast<void *>(&sprintf_s),
          "the program's own functions are the ones the dynamic linker finds");

    // ParseXml zeroes its tables with memset_s and copies them with memcpy_s.
    ParseXml empty;
    ParseXml copy(empty);
    Check(!copy.IsValid(), "copy of an empty XML handle");

    // The time text is formatted with sprintf_s; its fallback means a refusal.
    Check(MiscHelps::GetStrTime() != "1900-01-01-00-00-00", "GetStrTime");

    // GetCustParamPath copies the full path back with strncpy_s. Without a
    // parameter root (device paths not mapped on this host) it has nothing to copy.
    char path[256] = "audio_policy.xml";
    const std::string expected = CustConfig::Instance().GetParamFullPath(path);
    GetCustParamPath(path, sizeof(path));
    if (expected == "audio_policy.xml") {
        std::printf("own_bounded: no parameter root on this host, GetCustParamPath's copy not tried\n");
    } else {
        Check(expected == path, "GetCustParamPath fills the caller's buffer");
    }

    Check(g_ownCalls == 0, "the library never called the program's functions");
    if (g_failures != 0) {
        return 1;
    }
    std::printf("own_bounded: ok (%s)\n", path);
    return 0;
}
