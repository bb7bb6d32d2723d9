// A write is atomic and durable: a writer killed at any moment, or several
// writers racing, leave one written value whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "oeminfo.h"
#include "tests/support/oem_store.h"

namespace {

using qvtest::Bytes;
using qvtest::FileBytes;
using qvtest::OemStoreDir;
using qvtest::Pattern;

constexpr int32_t ID = 210;
constexpr int32_t SUB_ID = 30;

// Values of different lengths and contents, so that a torn or mixed item
// matches none of them.
const std::vector<Bytes> &Values()
{
    static const std::vector<Bytes> values = {Pattern(64, 0x10), Pattern(48, 0x80), Pattern(64, 0xC0), Pattern(7, 1)};
    return values;
}

bool IsOneOf(const Bytes &bytes, const std::vector<Bytes> &values)
{
    return std::find(values.begin(), values.end(), bytes) != values.end();
}

Bytes Write(const Bytes &value)
{
    Bytes copy = value;
    if (rmt_oeminfo_write_for_reused(ID, SUB_ID, static_cast<int32_t>(copy.size()), copy.data()) != 0) {
        _exit(1);
    }
    return copy;
}

// Tells the parent through ready that it runs, then writes the values in
// turn until it is killed.
[[noreturn]] void WriteForever(size_t first, int ready)
{
    const char started = 1;
    if (write(ready, &started, 1) != 1) {
        _exit(1);
    }
    for (size_t i = first;; ++i) {
        Write(Values()[i % Values().size()]);
    }
}

void SleepMicroseconds(long us)
{
    timespec pause {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&pause, nullptr);
}

TEST(OemInfoCrash, KilledWriterLeavesAWholeValue)
{
    OemStoreDir store;
    // Kills land within about four writes' time of the writer's start.
    constexpr int timed = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < timed; ++i) {
        Write(Values()[static_cast<size_t>(i) % Values().size()]);
    }
    const auto writeTime = std::chrono::duration_cast<std::chrono::microseconds>(
        (std::chrono::steady_clock::now() - start) / timed);
    const unsigned seed = std::random_device {}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, std::max<long>(50, 4 * writeTime.count()));
    constexpr int kills = 150;
    int changes = 0;
    Bytes last = FileBytes(store.Item("210-30.bin"));
    for (int k = 0; k < kills; ++k) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteForever(static_cast<size_t>(k), ready[1]);
        }
        // The delay counts from the writer's start, so that a slow fork (as
        // under emulation) does not make every kill land before the first write.
        char started = 0;
        ASSERT_EQ(read(ready[0], &started, 1), 1);
        close(ready[0]);
        close(ready[1]);
        SleepMicroseconds(delay(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed, kill " << k;

        const Bytes stored = FileBytes(store.Item("210-30.bin"));
        ASSERT_TRUE(IsOneOf(stored, Values())) << "kill " << k << ": " << stored.size() << " bytes";
        Bytes read(64, 0xEE);
        ASSERT_EQ(rmt_oeminfo_read_for_reused(ID, SUB_ID, 64, read.data()), 0);
        Bytes expected = stored;
        expected.resize(64, 0);
        ASSERT_EQ(read, expected) << "kill " << k;
        changes += stored != last ? 1 : 0;
        last = stored;
    }
    // The kills must land during writing, not only before the first one.
    EXPECT_GT(changes, kills / 10);
    RecordProperty("changes", changes);
}

TEST(OemInfoCrash, ConcurrentWritersInSeveralProcessesLeaveOneValueWhole)
{
    OemStoreDir store;
    constexpr size_t writers = 4;
    constexpr int writesEach = 40;
    std::vector<pid_t> children;
    for (size_t w = 0; w < writers; ++w) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < writesEach; ++i) {
                Write(Values()[(w + static_cast<size_t>(i) * writers) % Values().size()]);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    // Meanwhile every read sees nothing yet, or one value whole.
    std::vector<Bytes> readable;
    readable.emplace_back(64, 0);
    for (const Bytes &value : Values()) {
        Bytes padded = value;
        padded.resize(64, 0);
        readable.push_back(padded);
    }
    int reads = 0;
    for (bool running = true; running; ++reads) {
        Bytes read(64, 0xEE);
        ASSERT_EQ(rmt_oeminfo_read_for_reused(ID, SUB_ID, 64, read.data()), 0);
        ASSERT_TRUE(IsOneOf(read, readable)) << "read " << reads;
        running = false;
        for (pid_t child : children) {
            running = running || waitpid(child, nullptr, WNOHANG) == 0;
        }
    }
    for (pid_t child : children) {
        int status = 0;
        if (waitpid(child, &status, 0) == child) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    EXPECT_TRUE(IsOneOf(FileBytes(store.Item("210-30.bin")), Values()));
}

} // namespace
