// A service library without its operations (MISSING_NO_OPS), or one that
// cannot be loaded (MISSING_UNLOADABLE): every operation fails at the lookup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "oem/oem_adapter.h"
#include "oem/oem_manager.h"
#include "oem/psz_calib.h"
#include "tests/oem/oem_test_support.h"

namespace {

using qvtest::Bytes;
using qvtest::BytesOf;
using qvtest::LogTexts;
using testing::ElementsAre;

#if defined(MISSING_UNLOADABLE)
// The comma belongs to the macro, so that it expands either to a complete first argument of
// ElementsAre or to nothing. That is why its use below has no comma after it.
#define ON_CONSTRUCTION(function) "OemAdapter::OemAdapter: dlopen failed",
#else
#define ON_CONSTRUCTION(function)
#endif

TEST(MissingService, AdapterOperationsFailWithDataUntouched)
{
    qvtest::LogCapture log;
    // One adapter serves all five operations, so a failed dlopen is logged once while each
    // operation logs its own failed dlsym.
    OemAdapter adapter;
    Bytes data(3, 0xEE);
    const OemConfig plain {"plain", 18, 0, 32};
    EXPECT_EQ(adapter.ReadOem(plain, data), -1);
    EXPECT_EQ(adapter.ReadReusedOem(plain, data), -1);
    // 32 bytes match the item's size, so the length check cannot be what fails here.
    EXPECT_EQ(adapter.WriteOem(plain, Bytes(32, 0)), -1);
    EXPECT_EQ(adapter.WriteReusedOem(plain, Bytes(32, 0)), -1);
    EXPECT_EQ(adapter.Read("psz_spk", data), -1);
    // The vector keeps its 3 bytes because the lookup fails before any resizing. When the service
    // itself fails, the vector has already taken the item's size.
    EXPECT_EQ(data, Bytes(3, 0xEE));
    EXPECT_THAT(LogTexts(log), ElementsAre(ON_CONSTRUCTION() "OemAdapter::ReadOem: dlsym failed",
                                           "OemAdapter::ReadReusedOem: dlsym failed",
                                           "OemAdapter::WriteOem: dlsym failed",
                                           "OemAdapter::WriteReusedOem: dlsym failed",
                                           "OemAdapter::ReadReusedOem: dlsym failed",
                                           "OemAdapter::Read: read oem psz_spk ret=-1"));
}

TEST(MissingService, CalibrationAndManagerReportTheAdaptersFailure)
{
    PszCalibPara para = qvtest::Para(0xEE);
    EXPECT_EQ(PszReadCalibPara(PSZ_DEVICE_SPK, &para), -1);
    EXPECT_EQ(PszReadCalibPara(PSZ_DEVICE_RCV2, &para), -1);
    EXPECT_EQ(BytesOf(para), BytesOf(qvtest::Para(0xEE)));
    EXPECT_EQ(PszWriteCalibPara(PSZ_DEVICE_SPK, &para), -1);
    EXPECT_EQ(PszWriteCalibPara(PSZ_DEVICE_RCV1, &para), -1);
    Bytes all(10, 0xEE);
    EXPECT_EQ(PszReadAllCalibPara(all), -1);
    // The vector grows from 10 to 72 bytes: the first 10 keep 0xEE and the 62 new ones are zero.
    Bytes expected(10, 0xEE);
    expected.resize(72, 0);
    EXPECT_EQ(all, expected);
    Bytes data;
    EXPECT_EQ(OemManager().Read("psz_rcv", data), -1);
    // A single item comes straight from the adapter, which leaves the vector alone, unlike the
    // combined read above with its 72 bytes.
    EXPECT_TRUE(data.empty());
}

} // namespace
