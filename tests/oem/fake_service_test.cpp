// The adapter, the records and the manager against a scripted service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "oem/oem_adapter.h"
#include "oem/oem_manager.h"
#include "oem/psz_calib.h"
#include "tests/oem/fake_oeminfo_state.h"
#include "tests/oem/oem_test_support.h"
#include "tests/support/loader_calls.h"

namespace {

using qvtest::Bytes;
using qvtest::BytesOf;
using qvtest::LogTexts;
using qvtest::Para;
using qvtest::Record;
using testing::ElementsAre;

// A runs from 0x10 to 0x27 and B from 0x40 to 0x57. No byte value is in both, so a swapped or
// shifted block cannot compare equal.
const PszCalibPara A = Para(0x10);
const PszCalibPara B = Para(0x40);

// "read_for_reused 210/30 64"
std::vector<std::string> Calls()
{
    std::vector<std::string> calls;
    // The bytes of a write are left out of the text, so tests that care about them look into
    // FakeOem().calls.
    for (const FakeOemCall &call : FakeOem().calls) {
        calls.push_back(call.op + " " + std::to_string(call.id) + "/" + std::to_string(call.subId) + " " +
                        std::to_string(call.size));
    }
    return calls;
}

class FakeService : public testing::Test {
protected:
    void SetUp() override
    {
        FakeOem().Reset();
        qvtest::ResetLoaderCalls();
    }

    // The service library is opened for each operation and closed after it.
    void ExpectLoadedAndUnloaded(int times)
    {
        const qvtest::LoaderCalls calls = qvtest::LoaderCallsFor("liboeminfo.so");
        EXPECT_EQ(calls.opens, times);
        EXPECT_EQ(calls.closes, times);
    }

    qvtest::LogCapture log_;
};

TEST_F(FakeService, TableItemsTakeTheReusedOperations)
{
    Bytes data;
    // Each OemAdapter() is a temporary that dies at the end of its statement, so the four
    // operations make four loads and four unloads.
    EXPECT_EQ(OemAdapter().Read("psz_spk", data), 0);
    EXPECT_EQ(OemAdapter().Read("psz_rcv", data), 0);
    EXPECT_EQ(OemAdapter().Write("psz_spk", Bytes(64, 1)), 0);
    EXPECT_EQ(OemAdapter().Write("psz_rcv", Bytes(64, 2)), 0);
    EXPECT_THAT(Calls(), ElementsAre("read_for_reused 210/30 64", "read_for_reused 210/31 64",
                                     "write_for_reused 210/30 64", "write_for_reused 210/31 64"));
    ExpectLoadedAndUnloaded(4);
}

// The service answers each read from its own state, which lasts as long as
// the loader keeps it loaded (from one operation to the next where the C
// library never unloads), and from the number of the call: every answer the
// library hands on is the one the service gave for that very call.
TEST_F(FakeService, EveryAnswerIsTheServicesOwnForThatCall)
{
    FakeOem().answerFromOwnState = true;
    std::vector<Bytes> answers;
    for (int i = 0; i < 2; ++i) {
        Bytes data;
        EXPECT_EQ(OemAdapter().Read("psz_spk", data), 0);
        answers.push_back(data);
    }
    {
        OemAdapter adapter; // two reads while it holds the service
        for (int i = 0; i < 2; ++i) {
            Bytes data;
            EXPECT_EQ(adapter.Read("psz_rcv", data), 0);
            answers.push_back(data);
        }
    }
    ASSERT_EQ(FakeOem().calls.size(), 4u);
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i], FakeOem().calls[i].bytes) << "read " << i;
    }
    EXPECT_NE(answers[0], answers[1]);
    EXPECT_NE(answers[2], answers[3]);
    ExpectLoadedAndUnloaded(3);
}

TEST_F(FakeService, FailedReadLogsTheServiceResult)
{
    // failSubId is still -2 after Reset(), so these results apply to both items.
    FakeOem().readResult = 5;
    FakeOem().writeResult = 5;
    Bytes data(3, 0xEE);
    // The service's 5 reaches only the log; the caller gets -1.
    EXPECT_EQ(OemAdapter().Read("psz_spk", data), -1);
    EXPECT_EQ(data, Bytes(64, FAKE_OEM_LEFT_BYTE)); // resized, and what the service left
    EXPECT_EQ(OemAdapter().Write("psz_rcv", Bytes(64, 0)), -1);
    EXPECT_THAT(LogTexts(log_), ElementsAre("OemAdapter::ReadReusedOem: read oem fail ret =5",
                                            "OemAdapter::Read: read oem psz_spk ret=-1",
                                            "OemAdapter::WriteReusedOem: write oem fail ret =5",
                                            "OemAdapter::Write: write oem psz_rcv ret=-1"));
}

TEST_F(FakeService, PlainOperationsTakeNoSubId)
{
    OemAdapter adapter;
    const OemConfig plain {"plain", 18, 7, 32};
    Bytes data;
    EXPECT_EQ(adapter.ReadOem(plain, data), 0);
    EXPECT_EQ(adapter.WriteOem(plain, Bytes(40, 3)), 0);
    EXPECT_EQ(adapter.WriteOem(plain, Bytes(31, 3)), -1); // fewer bytes than the item's size
    ASSERT_THAT(Calls(), ElementsAre("read 18/-1 32", "write 18/-1 32"));
    EXPECT_EQ(FakeOem().calls[1].bytes, Bytes(32, 3));
}

TEST_F(FakeService, SpeakerWriteDoesNotReadFirst)
{
    EXPECT_EQ(PszWriteCalibPara(PSZ_DEVICE_SPK, &A), 0);
    ASSERT_THAT(Calls(), ElementsAre("write_for_reused 210/30 64"));
    EXPECT_EQ(FakeOem().calls[0].bytes, Record(10, {A}));
    ExpectLoadedAndUnloaded(1);
}

TEST_F(FakeService, ReceiverWriteReadsThenWritesTheWholeRecord)
{
    FakeOem().items[31] = Record(10, {A, A});
    EXPECT_EQ(PszWriteCalibPara(PSZ_DEVICE_RCV2, &B), 0);
    ASSERT_THAT(Calls(), ElementsAre("read_for_reused 210/31 64", "write_for_reused 210/31 64"));
    EXPECT_EQ(FakeOem().calls[1].bytes, Record(10, {A, B}));
    ExpectLoadedAndUnloaded(2); // one adapter for the read, one for the write
}

TEST_F(FakeService, ReceiverWriteAfterAFailedReadStoresTheOtherBlockAsZeros)
{
    FakeOem().items[31] = Record(10, {A, A});
    // The failing read fills its buffer with 0x5A, yet the log below reports version 0 and the
    // first block is stored as zeros, so nothing from that buffer is used. The write goes on and
    // returns 0, and the A that was stored for RCV1 is gone.
    FakeOem().readResult = 7;
    EXPECT_EQ(PszWriteCalibPara(PSZ_DEVICE_RCV2, &B), 0);
    EXPECT_EQ(FakeOem().items[31], Record(10, {{}, B}));
    EXPECT_THAT(LogTexts(log_), testing::Contains("PszWriteRcvOem: oem read ret=-1, oem info version is 0"));
}

TEST_F(FakeService, FailedReadsStopTheWholeReadAndAreReturned)
{
    FakeOem().items[30] = Record(10, {A});
    FakeOem().readResult = 9;
    // Only the receiver item fails, so the speaker block is read before the failure.
    FakeOem().failSubId = 31;
    Bytes all(100, 0xEE);
    EXPECT_EQ(PszReadAllCalibPara(all), -1);
    // The 100 bytes are cut to 72, three blocks of 24. A fills bytes 0 to 23, and bytes 24 to 71
    // stay 0xEE. RCV2 is not tried after RCV1 failed, which is why only two calls are recorded.
    Bytes expected = BytesOf(A);
    expected.resize(72, 0xEE); // the blocks after the failure keep their bytes
    EXPECT_EQ(all, expected);
    EXPECT_THAT(Calls(), ElementsAre("read_for_reused 210/30 64", "read_for_reused 210/31 64"));

    PszCalibPara para = Para(0xEE);
    // The 0x5A bytes left by the service must not reach the caller's block.
    EXPECT_EQ(PszReadCalibPara(PSZ_DEVICE_RCV1, &para), -1);
    EXPECT_EQ(BytesOf(para), BytesOf(Para(0xEE)));
    Bytes managed;
    EXPECT_EQ(OemManager().Read("psz_para", managed), -1);
    EXPECT_EQ(managed.size(), 72u);
}

TEST_F(FakeService, InvalidDevicesAndNullBlocksCallNoService)
{
    PszCalibPara para = Para(0xEE);
    // Valid devices are 0 to 2, so 3 is the first value past the end.
    for (int32_t device : {3, -1, 1000}) {
        EXPECT_EQ(PszWriteCalibPara(static_cast<PszDevice>(device), &A), -22);
        EXPECT_EQ(PszReadCalibPara(static_cast<PszDevice>(device), &para), -22);
    }
    for (int32_t device : {0, 1, 2, 3}) {
        EXPECT_EQ(PszWriteCalibPara(static_cast<PszDevice>(device), nullptr), -22);
        EXPECT_EQ(PszReadCalibPara(static_cast<PszDevice>(device), nullptr), -22);
    }
    EXPECT_EQ(BytesOf(para), BytesOf(Para(0xEE)));
    EXPECT_TRUE(Calls().empty());
    // The arguments are refused before the service library is even loaded.
    ExpectLoadedAndUnloaded(0);
    EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(FakeService, ManagerFallsThroughToTheAdapter)
{
    OemManager manager;
    // psz_para is put together from two items and is not an item itself, so writing it ends in the
    // adapter's failed name lookup.
    EXPECT_EQ(manager.Write("psz_para", Bytes(72, 1)), -1);
    Bytes data;
    EXPECT_EQ(manager.Read("nothing", data), -1);
    EXPECT_TRUE(Calls().empty());
    // An unknown name still costs a load and an unload, although no operation is called.
    ExpectLoadedAndUnloaded(2);
    Bytes all;
    EXPECT_EQ(manager.Read("psz_para", all), 0);
    // The receiver item is read once per receiver.
    EXPECT_THAT(Calls(), ElementsAre("read_for_reused 210/30 64", "read_for_reused 210/31 64",
                                     "read_for_reused 210/31 64"));
}

} // namespace
