// OemAdapter on the real service stand-in and a store of our own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "oem/oem_adapter.h"
#include "tests/oem/oem_test_support.h"

namespace {

using qvtest::Bytes;
using qvtest::FileBytes;
using qvtest::LogTexts;
using qvtest::Pattern;
using testing::ElementsAre;

// Members are built in the order declared, so the store and the log capture are in place before
// the adapter is constructed and are still there when it is destroyed.
class OemAdapterTest : public testing::Test {
protected:
    qvtest::OemStoreDir store_;
    qvtest::LogCapture log_;
    OemAdapter adapter_;
};

TEST_F(OemAdapterTest, ReadGivesTheWholeItemWhateverTheVectorHeld)
{
    Bytes data;
    EXPECT_EQ(adapter_.Read("psz_spk", data), 0);
    EXPECT_EQ(data, Bytes(64, 0)); // a fresh store

    // Items are files named by id and sub-id, so this one is what psz_rcv reads.
    store_.dir.WriteFile("210-31.bin", qvtest::Text(Pattern(64, 9)));
    // Longer than the item, so the read has to shrink the vector to 64 bytes and leave none of the
    // 0xEE behind.
    Bytes longer(100, 0xEE);
    EXPECT_EQ(adapter_.Read("psz_rcv", longer), 0);
    EXPECT_EQ(longer, Pattern(64, 9));
    EXPECT_THAT(LogTexts(log_), ElementsAre("OemAdapter::Read: read oem psz_spk ret=0",
                                            "OemAdapter::Read: read oem psz_rcv ret=0"));
}

TEST_F(OemAdapterTest, WriteStoresExactlyTheItemsSize)
{
    EXPECT_EQ(adapter_.Write("psz_spk", Pattern(64, 1)), 0);
    EXPECT_EQ(FileBytes(store_.Item("210-30.bin")), Pattern(64, 1));
    EXPECT_EQ(adapter_.Write("psz_rcv", Pattern(100, 2)), 0); // bytes past 64 are ignored
    EXPECT_EQ(FileBytes(store_.Item("210-31.bin")), Pattern(64, 2));
    EXPECT_THAT(LogTexts(log_), ElementsAre("OemAdapter::Write: write oem psz_spk ret=0",
                                            "OemAdapter::Write: write oem psz_rcv ret=0"));
}

TEST_F(OemAdapterTest, ShortVectorIsNotWritten)
{
    // Four bytes that no 64-byte write could produce, so any write to the item would show.
    store_.dir.WriteFile("210-30.bin", "kept");
    // 63 is one byte below the item's size, the longest vector that is still refused.
    EXPECT_EQ(adapter_.Write("psz_spk", Pattern(63, 1)), -1);
    EXPECT_EQ(adapter_.Write("psz_rcv", Bytes()), -1);
    EXPECT_EQ(qvtest::ReadFileText(store_.Item("210-30.bin")), "kept");
    EXPECT_FALSE(std::filesystem::exists(store_.Item("210-31.bin")));
    EXPECT_THAT(LogTexts(log_),
                ElementsAre("OemAdapter::WriteReusedOem: oem data size 63 less than item size 64",
                            "OemAdapter::Write: write oem psz_spk ret=-1",
                            "OemAdapter::WriteReusedOem: oem data size 0 less than item size 64",
                            "OemAdapter::Write: write oem psz_rcv ret=-1"));
}

TEST_F(OemAdapterTest, NamesOutsideTheTableFailWithDataUntouched)
{
    // Names must match exactly, including case and length. The last one is 8 characters long with
    // a NUL at its end, and would pass for psz_spk if it were compared as a C string.
    const std::string names[] = {"psz_para", "", "PSZ_SPK", "psz_spk ", std::string("psz_spk\0", 8)};
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        Bytes data(3, 0xEE);
        EXPECT_EQ(adapter_.Read(name, data), -1);
        EXPECT_EQ(adapter_.Write(name, Pattern(64, 0)), -1);
        EXPECT_EQ(data, Bytes(3, 0xEE));
    }
    EXPECT_EQ(LogTexts(log_)[0], "OemAdapter::Read: get oem config fail for psz_para");
    EXPECT_EQ(LogTexts(log_)[1], "OemAdapter::Write: get oem config fail for psz_para");
    // Five names with a read and a write each make ten messages, one per operation. The first two
    // belong to psz_para.
    EXPECT_EQ(LogTexts(log_).size(), 10u);
    EXPECT_TRUE(std::filesystem::is_empty(store_.dir.path()));
}

TEST_F(OemAdapterTest, ServiceFailureIsLoggedWithItsResult)
{
    // The adapter was constructed before this variable is set, and its operations still fail, so
    // the service looks up its store when an operation runs, not when the adapter is built.
    qvtest::ScopedEnv missing("QUORVANTIS_OEMINFO", store_.dir.path() + "/none");
    Bytes data;
    EXPECT_EQ(adapter_.Read("psz_spk", data), -1);
    // The vector takes the item's size even though the read fails, so callers must go by the
    // result and not by the size.
    EXPECT_EQ(data.size(), 64u);
    EXPECT_EQ(adapter_.Write("psz_rcv", Pattern(64, 0)), -1);
    EXPECT_THAT(LogTexts(log_), ElementsAre("OemAdapter::ReadReusedOem: read oem fail ret =-2",
                                            "OemAdapter::Read: read oem psz_spk ret=-1",
                                            "OemAdapter::WriteReusedOem: write oem fail ret =-2",
                                            "OemAdapter::Write: write oem psz_rcv ret=-1"));
}

TEST_F(OemAdapterTest, PlainItemsTakeThePlainOperations)
{
    // The sub-id 99 is ignored by the plain operations: the bytes land in 18.bin, not in
    // 18-99.bin.
    const OemConfig vendorCountry {"vendor_country", 18, 99, 32};
    Bytes text(qvtest::Pattern(32, 'A'));
    EXPECT_EQ(adapter_.WriteOem(vendorCountry, text), 0);
    EXPECT_EQ(FileBytes(store_.Item("18.bin")), text);
    Bytes data(5, 0xEE);
    EXPECT_EQ(adapter_.ReadOem(vendorCountry, data), 0);
    EXPECT_EQ(data, text);
    const OemConfig sub {"sub", 18, 99, 4};
    // Same id and sub-id, but now the sub-id counts. Nothing was written under it, so the 32 bytes
    // in data are replaced by 4 zeros.
    EXPECT_EQ(adapter_.ReadReusedOem(sub, data), 0);
    EXPECT_EQ(data, Bytes(4, 0)); // item 18-99 is another one
}

} // namespace
