#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "common/misc_helps.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

uint64_t ReadClock(clockid_t clock)
{
    timespec value {};
    clock_gettime(clock, &value);
    return static_cast<uint64_t>(value.tv_sec) * 1000000000U + static_cast<uint64_t>(value.tv_nsec);
}

struct ClockCase {
    int line;
    int type;
    clockid_t clock;
    bool logs;
};

// The clock read for type lies between two reads of clock.
void ExpectReadsClock(int type, clockid_t clock)
{
    const uint64_t before = ReadClock(clock);
    const uint64_t value = MiscHelps::GetSystemTimeNs(type);
    const uint64_t after = ReadClock(clock);
    EXPECT_LE(before, value);
    EXPECT_LE(value, after);
}

// On an idle host the wall clock and the monotonic one are far apart, while
// the CPU clocks and the boot-time clock need the cases below to be told
// apart from their neighbours.
TEST(MiscHelpsTime, SystemTimeReadsTheClockOfTheTable)
{
    const ClockCase cases[] = {
        {__LINE__, 0, CLOCK_REALTIME, false},
        {__LINE__, 1, CLOCK_MONOTONIC, false},
        {__LINE__, 2, CLOCK_PROCESS_CPUTIME_ID, false},
        {__LINE__, 3, CLOCK_THREAD_CPUTIME_ID, false},
        {__LINE__, 4, CLOCK_BOOTTIME, false},
        // Out of the table, negative ones too: the monotonic clock, and one line per call.
        {__LINE__, 5, CLOCK_MONOTONIC, true},
        {__LINE__, 7, CLOCK_MONOTONIC, true}, // CLOCK_BOOTTIME's own id is no type
        {__LINE__, -1, CLOCK_MONOTONIC, true},
        {__LINE__, INT_MIN, CLOCK_MONOTONIC, true},
        {__LINE__, INT_MAX, CLOCK_MONOTONIC, true},
    };
    for (const ClockCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ", type " << c.type);
        qvtest::LogCapture log;
        ExpectReadsClock(c.type, c.clock);
        if (c.logs) {
            ASSERT_EQ(log.Messages().size(), 1U);
            EXPECT_THAT(log.Messages()[0], testing::MatchesRegex("MiscHelps::GetSystemTimeNs:[0-9]+: use type CLOCK_MONOTONIC"));
            EXPECT_THAT(log.Lines()[0], testing::HasSubstr(" I 0xD002562 "));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

// With a single thread the process and thread CPU clocks read alike; a busy
// second thread puts the process clock well ahead of this thread's.
TEST(MiscHelpsTime, SystemTimeTellsTheProcessCpuClockFromTheThreadOne)
{
    std::atomic<bool> stop {false};
    std::thread busy([&stop] {
        while (!stop.load(std::memory_order_relaxed)) {
        }
    });
    constexpr uint64_t APART_NS = 50000000;
    while (ReadClock(CLOCK_PROCESS_CPUTIME_ID) < ReadClock(CLOCK_THREAD_CPUTIME_ID) + APART_NS) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    busy.join();
    ExpectReadsClock(2, CLOCK_PROCESS_CPUTIME_ID);
    ExpectReadsClock(3, CLOCK_THREAD_CPUTIME_ID);
}

// The boot-time clock runs ahead of the monotonic one only by time spent
// suspended, so on a host that never slept the two cannot be told apart.
// A time namespace with a boot-time offset separates them, where the host
// lets a test make one (as root, on a kernel that has them).
TEST(MiscHelpsTime, SystemTimeTellsTheBootTimeClockFromTheMonotonicOne)
{
    constexpr int UNAVAILABLE = 2;
    const pid_t child = fork();
    if (child == 0) {
        const int offsets = unshare(CLONE_NEWTIME) == 0 ? open("/proc/self/timens_offsets", O_WRONLY) : -1;
        const char shift[] = "boottime 1000 0\n";
        if (offsets < 0 || write(offsets, shift, sizeof(shift) - 1) < 0) {
            _exit(UNAVAILABLE);
        }
        close(offsets);
        // The namespace applies to the children of the process that made it.
        const pid_t reader = fork();
        if (reader == 0) {
            const uint64_t before = ReadClock(CLOCK_BOOTTIME);
            const uint64_t value = MiscHelps::GetSystemTimeNs(4);
            const uint64_t after = ReadClock(CLOCK_BOOTTIME);
            const bool apart = ReadClock(CLOCK_MONOTONIC) + 999000000000ULL < before;
            _exit(apart && before <= value && value <= after ? 0 : 1);
        }
        int status = 0;
        _exit(reader > 0 && waitpid(reader, &status, 0) == reader && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == UNAVAILABLE) {
        GTEST_SKIP() << "no time namespace for a test here: the boot-time clock reads as the monotonic one";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "type 4 read another clock than CLOCK_BOOTTIME";
}

TEST(MiscHelpsTime, CurrentTimeIsWallClockMicroseconds)
{
    timeval before {};
    gettimeofday(&before, nullptr);
    const int64_t value = MiscHelps::GetCurrentTimeUs();
    timeval after {};
    gettimeofday(&after, nullptr);
    EXPECT_LE(static_cast<int64_t>(before.tv_sec) * 1000000 + before.tv_usec, value);
    EXPECT_GE(static_cast<int64_t>(after.tv_sec) * 1000000 + after.tv_usec, value);
}

// The expected text for a zone offset east of UTC, from the system's own conversion.
std::string Expected(time_t now, int hoursEast)
{
    const time_t shifted = now + hoursEast * 3600;
    tm parts {};
    gmtime_r(&shifted, &parts);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d-%02d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

TEST(MiscHelpsTime, StrTimeIsTheLocalTimeInTheCurrentZone)
{
    // POSIX zone names count hours west: "-5" is five hours east of UTC.
    for (const auto &zone : {std::make_pair("QVT-5", 5), std::make_pair("QVT+3", -3)}) {
        SCOPED_TRACE(zone.first);
        qvtest::ScopedEnv tz("TZ", zone.first);
        std::string text;
        time_t before = 0;
        do { // again if the second turned during the call
            before = time(nullptr);
            text = MiscHelps::GetStrTime();
        } while (time(nullptr) != before);
        EXPECT_EQ(text, Expected(before, zone.second));
        EXPECT_EQ(text.size(), 19U);
    }
    tzset();
}

TEST(MiscHelpsTime, StrTimeIsNotDisturbedByOtherThreadsConverting)
{
    qvtest::ScopedEnv tz("TZ", "UTC0");
    const std::string year = Expected(time(nullptr), 0).substr(0, 4);
    // Another thread keeps the process's shared conversion result at 1970.
    std::atomic<bool> stop {false};
    std::thread converter([&stop] {
        const time_t epoch = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            localtime(&epoch);
        }
    });
    std::atomic<int> wrong {0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&wrong, &year] {
            for (int i = 0; i < 20000; ++i) {
                if (MiscHelps::GetStrTime().compare(0, 4, year) != 0) {
                    wrong.fetch_add(1);
                }
            }
        });
    }
    for (std::thread &reader : readers) {
        reader.join();
    }
    stop = true;
    converter.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
