#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "oeminfo.h"
#include "tests/support/guard_pages.h"
#include "tests/support/oem_store.h"
#include "tests/support/requires_device_root.h"

namespace {

using qvtest::Bytes;
using qvtest::FileBytes;
using qvtest::OemStoreDir;
using qvtest::Pattern;

// The plain read as liboeminfo_shared.so exports it.
decltype(&rmt_oeminfo_read) SharedRead()
{
    // The handle stays open because the returned pointer is valid only while the library is
    // loaded. RTLD_NOW makes an unresolved symbol fail here, as a null result the caller asserts
    // on, instead of at the first call.
    void *handle = dlopen("liboeminfo_shared.so", RTLD_NOW);
    return handle != nullptr ? reinterpret_cast<decltype(&rmt_oeminfo_read)>(dlsym(handle, "rmt_oeminfo_read"))
                             : nullptr;
}

Bytes Read(int32_t id, int32_t size)
{
    // The 0xEE filling differs from the zeros a missing item yields, so a call that reports
    // success without filling the buffer still fails the comparison. The check on the status is
    // not fatal: after an error the caller's comparison runs too.
    Bytes bytes(static_cast<size_t>(size), 0xEE);
    EXPECT_EQ(rmt_oeminfo_read(id, size, bytes.data()), 0);
    return bytes;
}

Bytes ReadReused(int32_t id, int32_t subId, int32_t size)
{
    Bytes bytes(static_cast<size_t>(size), 0xEE);
    EXPECT_EQ(rmt_oeminfo_read_for_reused(id, subId, size, bytes.data()), 0);
    return bytes;
}

// Directory order is unspecified, so a caller that compares several names has to sort them first.
std::vector<std::string> Listing(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename());
    }
    return names;
}

TEST(OemInfoStore, FreshStoreReadsZeros)
{
    OemStoreDir store;
    // A missing item is not an error: the call succeeds and the whole buffer becomes zeros.
    EXPECT_EQ(Read(18, 32), Bytes(32, 0));
    EXPECT_EQ(ReadReused(210, 30, 64), Bytes(64, 0));
    EXPECT_TRUE(Listing(store.dir.path()).empty()); // reading creates nothing
}

TEST(OemInfoStore, ItemsAreOneFileEachHoldingTheWrittenBytes)
{
    OemStoreDir store;
    Bytes plain = Pattern(32, 1);
    Bytes reused = Pattern(64, 100);
    ASSERT_EQ(rmt_oeminfo_write(18, 32, plain.data()), 0);
    ASSERT_EQ(rmt_oeminfo_write_for_reused(210, 31, 64, reused.data()), 0);
    EXPECT_EQ(FileBytes(store.Item("18.bin")), plain);
    EXPECT_EQ(FileBytes(store.Item("210-31.bin")), reused);
    EXPECT_EQ(Read(18, 32), plain);
    EXPECT_EQ(ReadReused(210, 31, 64), reused);
    EXPECT_EQ(ReadReused(210, 30, 64), Bytes(64, 0)); // another sub-item
    EXPECT_EQ(Read(210, 64), Bytes(64, 0));           // the plain item of the same id

    // The new value is shorter than the old one, so the file has to shrink from 32 to 10 bytes.
    // Old bytes left behind the new ones would show in the comparison.
    Bytes replaced = Pattern(10, 7);
    ASSERT_EQ(rmt_oeminfo_write(18, 10, replaced.data()), 0);
    EXPECT_EQ(FileBytes(store.Item("18.bin")), replaced);
    // Only the items: no temporary file is left behind.
    std::vector<std::string> names = Listing(store.dir.path());
    // Sorting is by text: "18.bin" comes before "210-31.bin" because '1' is less than '2'. The
    // list also shows that reading items 210 and 210-30 above made no files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"18.bin", "210-31.bin"}));
}

TEST(OemInfoStore, ShortItemsArePaddedAndLongOnesCut)
{
    OemStoreDir store;
    // Planting the file directly gives an item of a length the reader did not ask for: 2 stored
    // bytes read as 32 give "CN" and 30 zeros.
    store.dir.WriteFile("18.bin", "CN");
    Bytes expected(32, 0);
    expected[0] = 'C';
    expected[1] = 'N';
    EXPECT_EQ(Read(18, 32), expected);
    // Here 100 stored bytes are read as 10. The call still succeeds and does not report the cut.
    store.dir.WriteFile("5.bin", std::string(100, 'x'));
    EXPECT_EQ(Read(5, 10), Bytes(10, 'x'));
    store.dir.WriteFile("6.bin", "");
    EXPECT_EQ(Read(6, 4), Bytes(4, 0));
}

TEST(OemInfoStore, BothLibrariesReadTheSameStore)
{
    auto sharedRead = SharedRead();
    ASSERT_NE(sharedRead, nullptr);
    Bytes value = Pattern(32, 40);
    Bytes seen(32);
    {
        // The block ends this store before the second half, which needs both libraries to run with
        // no store named.
        OemStoreDir store;
        ASSERT_EQ(rmt_oeminfo_write(18, 32, value.data()), 0);
        ASSERT_EQ(sharedRead(18, 32, seen.data()), 0);
        EXPECT_EQ(seen, value);
    }
    // With no store named, the process keeps the items, one store for both.
    qvtest::ScopedEnv noRoot("QUORVANTIS_ROOT", "");
    // Three bytes are written through one library and 32 read through the other, so the result
    // must be those three followed by 29 zeros.
    ASSERT_EQ(rmt_oeminfo_write(18, 3, value.data()), 0);
    ASSERT_EQ(sharedRead(18, 32, seen.data()), 0);
    Bytes expected(32, 0);
    std::copy(value.begin(), value.begin() + 3, expected.begin());
    EXPECT_EQ(seen, expected);
    // Sub-item 0 is an item of its own and not another name for plain item 18, which holds data by
    // now.
    EXPECT_EQ(ReadReused(18, 0, 4), Bytes(4, 0));
}

TEST(OemInfoStore, ImageStoreIsDataOeminfoInsideTheRoot)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::TempDir image;
    image.WriteFile("data/oeminfo/18.bin", "FR");
    qvtest::ScopedEnv noStore("QUORVANTIS_OEMINFO", "");
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    EXPECT_EQ(Read(18, 2), Bytes({'F', 'R'}));
    Bytes value = Pattern(64, 3);
    ASSERT_EQ(rmt_oeminfo_write_for_reused(210, 30, 64, value.data()), 0);
    EXPECT_EQ(FileBytes(image.path() + "/data/oeminfo/210-30.bin"), value);

    // A store named outright wins over the image's.
    OemStoreDir store;
    EXPECT_EQ(Read(18, 2), Bytes(2, 0));

    // An image without the store has no OEM area to read or write.
    qvtest::TempDir bare;
    qvtest::ScopedEnv bareStore("QUORVANTIS_OEMINFO", "");
    qvtest::ScopedEnv bareRoot("QUORVANTIS_ROOT", bare.path());
    Bytes buf(2, 0xEE);
    EXPECT_NE(rmt_oeminfo_read(18, 2, buf.data()), 0);
    EXPECT_NE(rmt_oeminfo_write(18, 2, value.data()), 0);
    EXPECT_EQ(buf, Bytes(2, 0xEE));
}

// An overlay's item stands in front for reading; writes go to the image.
TEST(OemInfoStore, AnOverlayIsReadButNeverWritten)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::TempDir image;
    qvtest::TempDir overlay;
    image.WriteFile("data/oeminfo/18.bin", "FR");
    overlay.WriteFile("data/oeminfo/18.bin", "DE");
    qvtest::ScopedEnv noStore("QUORVANTIS_OEMINFO", "");
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    qvtest::ScopedEnv inForce("QUORVANTIS_OVERLAY", overlay.path());
    EXPECT_EQ(Read(18, 2), Bytes({'D', 'E'}));
    Bytes value = {'U', 'K'};
    ASSERT_EQ(rmt_oeminfo_write(18, 2, value.data()), 0);
    EXPECT_EQ(FileBytes(image.path() + "/data/oeminfo/18.bin"), value);
    EXPECT_EQ(Listing(overlay.path() + "/data/oeminfo"), std::vector<std::string>({"18.bin"}));
    EXPECT_EQ(FileBytes(overlay.path() + "/data/oeminfo/18.bin"), Bytes({'D', 'E'}));
}

TEST(OemInfoStore, NeverTouchesMoreThanSizeBytes)
{
    OemStoreDir store;
    // The item is longer than each size tried, so a read that ignored size would have real bytes
    // to put past the end.
    store.dir.WriteFile("18.bin", std::string(64, 'v'));
    for (int32_t size : {1, 31, 32}) {
        SCOPED_TRACE(size);
        // The buffer ends at a guard page; a read or write past size faults.
        qvtest::GuardedBuffer exact(static_cast<size_t>(size));
        // Sub-item 1 is not written in this test, so the second read checks the zero filling
        // against the guard page, while the first checks the copying. The write then checks that
        // no source byte past size is read.
        EXPECT_EQ(rmt_oeminfo_read(18, size, exact.data()), 0);
        EXPECT_EQ(rmt_oeminfo_read_for_reused(18, 1, size, exact.data()), 0);
        EXPECT_EQ(rmt_oeminfo_write_for_reused(18, 2, size, exact.data()), 0);
        // A larger buffer keeps its bytes past size.
        Bytes wide(static_cast<size_t>(size) + 8, 0xA5);
        ASSERT_EQ(rmt_oeminfo_read(18, size, wide.data()), 0);
        EXPECT_EQ(Bytes(wide.begin(), wide.begin() + size), Bytes(static_cast<size_t>(size), 'v'));
        EXPECT_EQ(Bytes(wide.begin() + size, wide.end()), Bytes(8, 0xA5));
    }
}

enum class Op { Read, Write, ReadReused, WriteReused };

// Id 7 and sub-id 1 must match the names that BothItems builds, or the prepared obstacles would
// not be in the way of the calls.
int RunOp(Op op, int32_t size, uint8_t *buf)
{
    switch (op) {
    case Op::Read:
        return rmt_oeminfo_read(7, size, buf);
    case Op::Write:
        return rmt_oeminfo_write(7, size, buf);
    case Op::ReadReused:
        return rmt_oeminfo_read_for_reused(7, 1, size, buf);
    case Op::WriteReused:
        return rmt_oeminfo_write_for_reused(7, 1, size, buf);
    }
    // Reached only for a value outside the enumerators; 0 then counts as success and fails the
    // caller's check.
    return 0;
}

// One row of the failure table. The line number leads a failure message back to its row. As
// prepare is a plain function pointer, a row's lambda cannot capture anything.
struct FailureCase {
    int line;
    const char *what;
    // Prepares a store in dir; returns the store directory to name.
    std::string (*prepare)(const qvtest::TempDir &dir);
    int32_t size;
    bool nullBuffer;
    bool writesOnly; // reads there succeed
};

// An empty but usable store, so that the bad buffer or size is the sole reason for the failure.
std::string Plain(const qvtest::TempDir &dir)
{
    return dir.path();
}

// Both the plain and the reused item of id 7 (sub-id 1) are made with make.
template <typename Make>
std::string BothItems(const qvtest::TempDir &dir, Make make)
{
    make(dir.path() + "/7.bin");
    make(dir.path() + "/7-1.bin");
    return dir.path();
}

TEST(OemInfoStore, FailuresReportNonZeroAndLeaveBufferAndItemAlone)
{
    const FailureCase cases[] = {
        {__LINE__, "missing store", [](const qvtest::TempDir &dir) { return dir.path() + "/none"; }, 4, false, false},
        {__LINE__, "store is a file", [](const qvtest::TempDir &dir) { return dir.WriteFile("f", "x"); }, 4, false,
         false},
        {__LINE__, "item is a directory",
         [](const qvtest::TempDir &dir) {
             return BothItems(dir, [](const std::string &item) { mkdir(item.c_str(), 0755); });
         },
         4, false, false},
        {__LINE__, "item is a link",
         [](const qvtest::TempDir &dir) {
             // The target holds exactly the four bytes asked for, so a read that followed the link
             // would succeed and be caught.
             const std::string target = dir.WriteFile("target", "abcd");
             return BothItems(dir, [&](const std::string &item) { symlink(target.c_str(), item.c_str()); });
         },
         4, false, false},
        {__LINE__, "item is a FIFO",
         [](const qvtest::TempDir &dir) {
             // A plain blocking open of a FIFO waits for the other end, so code that opened the
             // item that way would hang here.
             return BothItems(dir, [](const std::string &item) { mkfifo(item.c_str(), 0644); });
         },
         4, false, false},
        {__LINE__, "no file can be made in the store", [](const qvtest::TempDir &) { return std::string("/proc/self"); },
         4, false, true},
        {__LINE__, "null buffer", Plain, 4, true, false},
        {__LINE__, "size 0", Plain, 0, false, false},
        {__LINE__, "negative size", Plain, -1, false, false},
    };
    // Nine rows by four operations, less the two reads skipped for the writesOnly row, give 34
    // runs. Each gets a fresh directory, so one operation cannot change what the next one meets.
    for (const FailureCase &c : cases) {
        for (Op op : {Op::Read, Op::Write, Op::ReadReused, Op::WriteReused}) {
            if (c.writesOnly && (op == Op::Read || op == Op::ReadReused)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.what << ", op " << static_cast<int>(op));
            qvtest::TempDir dir;
            qvtest::ScopedEnv env("QUORVANTIS_OEMINFO", c.prepare(dir));
            Bytes buf(8, 0xA5);
            EXPECT_NE(RunOp(op, c.size, c.nullBuffer ? nullptr : buf.data()), 0);
            // The buffer has 8 bytes where the valid sizes are 4, so this also catches bytes put
            // past size.
            EXPECT_EQ(buf, Bytes(8, 0xA5));
            // The check does not follow the link. In the link row the link must survive, since a
            // write that renamed a new file over it would leave a regular file. The row is found
            // by its text, so the label and this string must change together.
            EXPECT_EQ(std::filesystem::is_symlink(dir.path() + "/7.bin"), std::string(c.what) == "item is a link");
        }
    }
}

} // namespace
