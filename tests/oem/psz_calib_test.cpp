// Calibration records on the real service stand-in: the stored item files
// compared byte by byte with the record layouts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "oem/oem_manager.h"
#include "oem/psz_calib.h"
#include "tests/oem/oem_test_support.h"

// Declared by hand, since the C source has no header. The signature must be kept equal to the
// definition there, because C linkage carries no parameter types and the linker would not notice a
// difference.
extern "C" int QvPszCallFromC(PszDevice device, unsigned char fill, PszCalibPara *para);

namespace {

using qvtest::Bytes;
using qvtest::BytesOf;
using qvtest::FileBytes;
using qvtest::LogTexts;
using qvtest::Para;
using qvtest::Record;
using qvtest::Text;

// The blocks cover 0x10 to 0x27, 0x40 to 0x57 and 0x70 to 0x87. No value is shared and none is
// zero, so a misplaced, mixed or missing block always shows.
const PszCalibPara A = Para(0x10);
const PszCalibPara B = Para(0x40);
const PszCalibPara C = Para(0x70);
const PszCalibPara ZERO {};

const char *const SPK_FILE = "210-30.bin";
const char *const RCV_FILE = "210-31.bin";

class PszCalib : public testing::Test {
protected:
    PszCalibPara ReadBlock(PszDevice device, int expected = 0)
    {
        // Filled beforehand so that a read which fails can be seen to have left the block alone:
        // callers then compare the result with Para(0xEE).
        PszCalibPara para = Para(0xEE);
        EXPECT_EQ(PszReadCalibPara(device, &para), expected) << "device " << device;
        return para;
    }

    qvtest::OemStoreDir store_;
    qvtest::LogCapture log_;
};

TEST_F(PszCalib, ReadsEachCaseOfStoredItems)
{
    const std::string valid = Text(Record(10, {A}));
    const std::string validRcv = Text(Record(10, {B, C}));
    const std::string otherVersion = Text(Record(9, {A}));
    const std::string otherVersionRcv = Text(Record(9, {B, C}));
    // Record() puts the low byte first, so 0x0a00 is stored as 00 0a. Read as big-endian that
    // would be version 10; read as little-endian it is 2560, and the block must come back as
    // zeros.
    const std::string bigEndianTen = Text(Record(0x0a00, {A}));
    // Stored as ff ff, a version whose sign bit is set.
    const std::string negative = Text(Record(-1, {B, C}));
    const std::string shortSpk = Text(Record(10, {}, 0));          // the version alone
    // 2 version bytes and 24 bytes of B make 26, so a cut at 30 leaves 4 bytes of C.
    const std::string shortRcv = Text(Record(10, {B, C})).substr(0, 30); // C cut after 4 bytes
    const std::string longRcv = Text(Record(10, {B, C}, 100));
    // What a read of the cut item should give for RCV2: the first 4 bytes of C, then 20 zeros as
    // padding.
    PszCalibPara cutC = ZERO;
    memcpy(&cutC, &C, 4);

    struct Case {
        int line;
        const char *what;
        // A null pointer means that the item's file does not exist for this case.
        const std::string *spk;
        const std::string *rcv;
        // Indexed by device number: speaker, RCV1, RCV2.
        PszCalibPara expected[3];
    };
    const Case cases[] = {
        {__LINE__, "fresh store", nullptr, nullptr, {ZERO, ZERO, ZERO}},
        {__LINE__, "written items", &valid, &validRcv, {A, B, C}},
        {__LINE__, "another version", &otherVersion, &otherVersionRcv, {ZERO, ZERO, ZERO}},
        {__LINE__, "version 10 big-endian, and -1", &bigEndianTen, &negative, {ZERO, ZERO, ZERO}},
        {__LINE__, "short items read as padded", &shortSpk, &shortRcv, {ZERO, B, cutC}},
        {__LINE__, "bytes past the item ignored", &valid, &longRcv, {A, B, C}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.what);
        // Both files go before each case, so that nothing from the previous one is read. Removing
        // a file that does not exist is no error here, which the first case relies on.
        std::filesystem::remove(store_.Item(SPK_FILE));
        std::filesystem::remove(store_.Item(RCV_FILE));
        if (c.spk != nullptr) {
            store_.dir.WriteFile(SPK_FILE, *c.spk);
        }
        if (c.rcv != nullptr) {
            store_.dir.WriteFile(RCV_FILE, *c.rcv);
        }
        // Collects the three expected blocks in device order, 72 bytes in all, which is also the
        // layout of the combined read.
        Bytes all;
        for (int device = 0; device < 3; ++device) {
            EXPECT_EQ(BytesOf(ReadBlock(static_cast<PszDevice>(device))), BytesOf(c.expected[device]));
            const Bytes block = BytesOf(c.expected[device]);
            all.insert(all.end(), block.begin(), block.end());
        }
        // Longer than the result, to show that the vector is cut to 72 bytes and fully
        // overwritten.
        Bytes read(100, 0xEE);
        EXPECT_EQ(PszReadAllCalibPara(read), 0);
        EXPECT_EQ(read, all);
        Bytes managed;
        // The manager's psz_para must give the same bytes as the direct call, here from an empty
        // vector.
        EXPECT_EQ(OemManager().Read("psz_para", managed), 0);
        EXPECT_EQ(managed, all);
    }
}

TEST_F(PszCalib, ReceiverWritesKeepTheOtherBlock)
{
    ASSERT_EQ(PszWriteCalibPara(PSZ_DEVICE_RCV1, &A), 0);
    ASSERT_EQ(PszWriteCalibPara(PSZ_DEVICE_RCV2, &B), 0);
    // The second write kept A, which it had to read back first, and added B behind it.
    EXPECT_EQ(FileBytes(store_.Item(RCV_FILE)), Record(10, {A, B}));
    EXPECT_EQ(BytesOf(ReadBlock(PSZ_DEVICE_RCV1)), BytesOf(A));
    EXPECT_EQ(BytesOf(ReadBlock(PSZ_DEVICE_RCV2)), BytesOf(B));
    ASSERT_EQ(PszWriteCalibPara(PSZ_DEVICE_RCV1, &C), 0);
    EXPECT_EQ(FileBytes(store_.Item(RCV_FILE)), Record(10, {C, B}));
    // Receiver writes must not create the speaker's item.
    EXPECT_FALSE(std::filesystem::exists(store_.Item(SPK_FILE)));
    // The first write found no record, and says so; the others found one.
    const std::vector<std::string> texts = LogTexts(log_);
    EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 3),
                testing::ElementsAre("OemAdapter::Read: read oem psz_rcv ret=0",
                                     "PszWriteRcvOem: oem read ret=0, oem info version is 0",
                                     "OemAdapter::Write: write oem psz_rcv ret=0"));
    // The message appears only when the version found is not 10. The first write sees 0 in the
    // empty store, and the next two see the 10 written before them.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string &text) { return text.find("oem info version") != std::string::npos; }),
              1);
}

TEST_F(PszCalib, ReceiverWriteOverAnotherVersionStartsFromZeros)
{
    // A and B are valid blocks under version 9, but a record of another version is not carried
    // over: RCV1 ends up as zeros and the record is stored as version 10.
    store_.dir.WriteFile(RCV_FILE, Text(Record(9, {A, B})));
    ASSERT_EQ(PszWriteCalibPara(PSZ_DEVICE_RCV2, &C), 0);
    EXPECT_EQ(FileBytes(store_.Item(RCV_FILE)), Record(10, {ZERO, C}));
    EXPECT_THAT(LogTexts(log_), testing::Contains("PszWriteRcvOem: oem read ret=0, oem info version is 9"));
}

TEST_F(PszCalib, ReceiverWriteOverAnUnreadableItemFails)
{
    // A directory in the item's place makes both the read and the write fail. A failed read alone
    // does not stop a receiver write, so the -1 comes from the write that follows it.
    store_.dir.MakeDir(RCV_FILE);
    EXPECT_EQ(PszWriteCalibPara(PSZ_DEVICE_RCV1, &A), -1);
    EXPECT_THAT(LogTexts(log_), testing::Contains("PszWriteRcvOem: oem read ret=-1, oem info version is 0"));
    EXPECT_TRUE(std::filesystem::is_directory(store_.Item(RCV_FILE)));
}

TEST_F(PszCalib, SpeakerWriteReplacesTheWholeRecord)
{
    // Nonzero bytes over the whole item, so anything left of them in the 38 bytes after the new
    // block would show.
    store_.dir.WriteFile(SPK_FILE, Text(qvtest::Pattern(64, 0xA0)));
    ASSERT_EQ(PszWriteCalibPara(PSZ_DEVICE_SPK, &B), 0);
    EXPECT_EQ(FileBytes(store_.Item(SPK_FILE)), Record(10, {B}));
    EXPECT_EQ(BytesOf(ReadBlock(PSZ_DEVICE_SPK)), BytesOf(B));
    EXPECT_FALSE(std::filesystem::exists(store_.Item(RCV_FILE)));
}

TEST_F(PszCalib, InvalidDevicesAndNullBlocksTouchNothing)
{
    for (int32_t device : {3, -1, 100, INT32_MIN}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(PszWriteCalibPara(static_cast<PszDevice>(device), &A), -22);
        // ReadBlock() expects -22 here and returns its prefilled block, so the comparison proves
        // that no byte of it was written.
        EXPECT_EQ(BytesOf(ReadBlock(static_cast<PszDevice>(device), -22)), BytesOf(Para(0xEE)));
    }
    for (int32_t device : {0, 1, 2, 3}) {
        EXPECT_EQ(PszWriteCalibPara(static_cast<PszDevice>(device), nullptr), -22);
        EXPECT_EQ(PszReadCalibPara(static_cast<PszDevice>(device), nullptr), -22);
    }
    EXPECT_TRUE(std::filesystem::is_empty(store_.dir.path()));
    EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(PszCalib, UsableFromC)
{
    PszCalibPara para {};
    // The block goes through a write and a read, so the 24 bytes of 0x33 come from the store and
    // not from the C caller's own copy.
    EXPECT_EQ(QvPszCallFromC(PSZ_DEVICE_RCV2, 0x33, &para), 0);
    EXPECT_EQ(BytesOf(para), Bytes(24, 0x33));
    // The write already fails, and its result is returned without a read.
    EXPECT_EQ(QvPszCallFromC(static_cast<PszDevice>(7), 0x33, &para), -22);
}

// The two receivers share one item, written read-modify-write: threads
// writing them at once must lose no block. Each writer tags its blocks with
// its number and a sequence, so the final blocks tell who wrote them last.
TEST(PszCalibThreads, ReceiverWritersOfOneProcessLoseNothing)
{
    qvtest::ScopedEnv processStore("QUORVANTIS_OEMINFO", "");
    qvtest::ScopedEnv noImage("QUORVANTIS_ROOT", "");
    qvtest::LogCapture log;
    // Writers 0, 2, 4 and 6 share RCV1 and the odd ones share RCV2, so there is contention within
    // a block as well as between the two.
    constexpr int WRITERS = 8;
    constexpr uint16_t WRITES = 500;
    auto deviceOf = [](int writer) { return writer % 2 == 0 ? PSZ_DEVICE_RCV1 : PSZ_DEVICE_RCV2; };
    std::vector<std::thread> threads;
    std::atomic<int> failures {0};
    for (int writer = 0; writer < WRITERS; ++writer) {
        // The writer's number is captured by value because the loop changes it while threads run.
        // failures is shared by reference, so it is atomic and must outlive the threads.
        threads.emplace_back([writer, deviceOf, &failures] {
            for (uint16_t sequence = 1; sequence <= WRITES; ++sequence) {
                PszCalibPara para {};
                // Byte 0 holds the writer and the next two the sequence. memcpy is used because
                // that position need not be aligned for a uint16_t.
                para.data[0] = static_cast<uint8_t>(writer);
                memcpy(&para.data[1], &sequence, sizeof(sequence));
                if (PszWriteCalibPara(deviceOf(writer), &para) != 0) {
                    ++failures;
                }
            }
        });
    }
    // All writers must be done before the blocks are judged, since the check below holds only for
    // the final state.
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    for (PszDevice device : {PSZ_DEVICE_RCV1, PSZ_DEVICE_RCV2}) {
        SCOPED_TRACE(device);
        PszCalibPara para {};
        ASSERT_EQ(PszReadCalibPara(device, &para), 0);
        uint16_t sequence = 0;
        memcpy(&sequence, &para.data[1], sizeof(sequence));
        EXPECT_LT(para.data[0], WRITERS);
        EXPECT_EQ(deviceOf(para.data[0]), device) << "a block of the other receiver's writer";
        // Whichever writer was last on a block, that was its own last write, so the sequence must
        // be 500. If a writer of the other receiver had put back a block it read earlier, a lower
        // number such as 499 could remain.
        EXPECT_EQ(sequence, WRITES) << "an older block of writer " << int(para.data[0]);
    }
}

TEST_F(PszCalib, ManagerServesThePartsByName)
{
    ASSERT_EQ(PszWriteCalibPara(PSZ_DEVICE_SPK, &A), 0);
    OemManager manager;
    Bytes raw;
    EXPECT_EQ(manager.Read("psz_spk", raw), 0);
    // A single item comes as stored, with its version and padding, 64 bytes in all. psz_para below
    // carries the bare blocks.
    EXPECT_EQ(raw, Record(10, {A}));

    EXPECT_EQ(manager.Write("psz_para", Bytes(72, 1)), -1); // no write handler, and no such item
    EXPECT_THAT(LogTexts(log_), testing::Contains("OemAdapter::Write: get oem config fail for psz_para"));
    EXPECT_EQ(manager.Read("unknown", raw), -1);
    EXPECT_THAT(LogTexts(log_), testing::Contains("OemAdapter::Read: get oem config fail for unknown"));
    // Written by name, the record is stored just as given, so both receivers' blocks are replaced
    // at once with no read-modify-write.
    EXPECT_EQ(manager.Write("psz_rcv", Record(10, {B, C})), 0);
    EXPECT_EQ(FileBytes(store_.Item(RCV_FILE)), Record(10, {B, C}));
    Bytes all;
    EXPECT_EQ(manager.Read("psz_para", all), 0);
    Bytes expected = BytesOf(A);
    for (const PszCalibPara &block : {B, C}) {
        const Bytes b = BytesOf(block);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(all, expected);
}

} // namespace
