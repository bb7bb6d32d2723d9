// Uses the exported interface the way an application does: C functions,
// classes with virtual destructors (their type information crosses the
// library boundary) and static helpers.
#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include <quorvantis/bounded/bounded.h>
#include <quorvantis/common/cust_log.h>
#include <quorvantis/common/misc_helps.h>
#include <quorvantis/common/str_params.h>
#include <quorvantis/config/cust_config.h>

#include "from_c.h"

namespace {

// Counts failures instead of stopping at the first, so one run reports each failed check; main
// turns a nonzero count into exit status 1.
int g_failures = 0;

void Check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "consumer: FAILED %s\n", what);
        ++g_failures;
    }
}

} // namespace

int main()
{
    unsigned short number = 0;
    const char *version = GetQzVardexVersion(&number);
    // The null test comes first because strcmp needs a real string; the printf at the end is
    // reached only if this check passed.
    Check(version != nullptr && std::strcmp(version, "1.1.16") == 0, "version text");
    Check(number == 0x0510, "version number");

    CustConfig &config = CustConfig::Instance();
    Check(&config == &CustConfig::Instance(), "one shared configuration");
    Check(config.FormatFileName("/odm/etc/acdbdata/a.xml") == "a.xml", "FormatFileName");
    Check(typeid(config) == typeid(CustConfig), "type information across the boundary");

    // The empty piece between the two commas is dropped, so "a,,b" gives two parts, not three.
    const std::vector<std::string> parts = MiscHelps::SplitString("a,,b", ",");
    Check(parts == std::vector<std::string>({"a", "b"}), "SplitString");
    Check(MiscHelps::IsHexNumerString("0x1F"), "IsHexNumerString");

    Check(MiscHelps::GetSystemTimeNs(1) > 0, "GetSystemTimeNs");

    // The parameter-set library is found beside the library.
    StrParams params("b=2;a=1");
    // Starts at 0 so that the 2 must come from Get, whose return value of 0 means success.
    int b = 0;
    Check(params.Has("a") && params.Get("b", b) == 0 && b == 2, "StrParams");

    CustLog::SetDebug(true);
    Check(CustLog::GetDebug(), "debug switch");
    CustLog::SetDebug(false);

    // However many of the C checks fail, they count as one failure here.
    Check(ConsumerCallsFromC() == 0, "calls from C");

    if (g_failures != 0) {
        return 1;
    }
    std::printf("consumer: ok (%s)\n", version);
    return 0;
}
