#include <sys/time.h>

#include <ctime>
#include <iterator>

#include "bounded/bounded.h"
#include "common/cust_log_macros.h"
#include "common/misc_helps.h"

namespace {

constexpr size_t TIME_TEXT_SIZE = 128;
constexpr const char *TIME_FALLBACK = "1900-01-01-00-00-00";
constexpr int64_t US_PER_SECOND = 1000000;
constexpr uint64_t NS_PER_SECOND = 1000000000;

// Indexed by the caller's clock type.
constexpr clockid_t CLOCKS[] = {
    CLOCK_REALTIME,           // 0
    CLOCK_MONOTONIC,          // 1
    CLOCK_PROCESS_CPUTIME_ID, // 2
    CLOCK_THREAD_CPUTIME_ID,  // 3
    CLOCK_BOOTTIME,           // 4
};

} // namespace

std::string MiscHelps::GetStrTime()
{
    const time_t now = time(nullptr);
    // localtime's result is shared by every thread of the process, so each
    // call converts into its own; tzset first, as localtime does, so that a
    // changed time zone is seen.
    tzset();
    tm local {};
    if (localtime_r(&now, &local) == nullptr) {
        return TIME_FALLBACK;
    }
    char text[TIME_TEXT_SIZE] = {};
    if (sprintf_s(text, sizeof(text), "%.4d-%.2d-%.2d-%.2d-%.2d-%.2d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec) <= 0) {
        return TIME_FALLBACK;
    }
    return text;
}

int64_t MiscHelps::GetCurrentTimeUs()
{
    timeval now {};
    const int result = gettimeofday(&now, nullptr);
    if (result != 0) {
        CUST_LOG_INFO("gettimeoftoday time info error");
        return result;
    }
    return static_cast<int64_t>(now.tv_sec) * US_PER_SECOND + now.tv_usec;
}

uint64_t MiscHelps::GetSystemTimeNs(int clockType)
{
    const unsigned int index = static_cast<unsigned int>(clockType);
    clockid_t clock = CLOCK_MONOTONIC;
    if (index < std::size(CLOCKS)) {
        clock = CLOCKS[index];
    } else {
        CUST_LOG_INFO("use type CLOCK_MONOTONIC");
    }
    // The read is not checked: a failed one leaves the zeroes and gives 0.
    timespec value {};
    clock_gettime(clock, &value);
    return static_cast<uint64_t>(value.tv_sec) * NS_PER_SECOND + static_cast<uint64_t>(value.tv_nsec);
}
