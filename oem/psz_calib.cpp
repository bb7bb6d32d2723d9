/*
 * Stores and fetches 24-byte calibration blocks inside two 64-byte OEM items. The public functions
 * check their arguments and choose the speaker or receiver path. Each path moves a whole record
 * through PszReadOem or PszWriteOem, which use a short-lived OemAdapter. On reading, the record's
 * version decides whether its blocks count; on writing it is set to PSZ_OEM_VERSION. The speaker's
 * record holds one block and is simply replaced, while the receivers share a record, so changing
 * one block means reading the record first, under a lock.
 */
#include "oem/psz_calib.h"

#include <cerrno>
#include <cstddef>
#include <mutex>
#include <string>

#include "bounded/bounded.h"
#include "common/cust_log_macros.h"
#include "oem/oem_adapter.h"

// The records are stored as they lie in memory.
static_assert(sizeof(PszCalibPara) == 24, "a calibration block is 24 bytes");
// With a stricter alignment the compiler would insert padding after the version, and the offsets
// of records already stored would no longer match.
static_assert(alignof(PszCalibPara) <= 2, "a block sits unpadded behind the 2-byte version");
static_assert(sizeof(PszSpkOemInfo) == 26, "speaker record size");
static_assert(offsetof(PszSpkOemInfo, version) == 0 && offsetof(PszSpkOemInfo, spkPara) == 2,
              "speaker record layout");
// 2 bytes of version plus two blocks of 24 make 50, which puts the second block at 2 + 24 = 26.
static_assert(sizeof(PszRcvOemInfo) == 50, "receiver record size");
static_assert(offsetof(PszRcvOemInfo, version) == 0 && offsetof(PszRcvOemInfo, rcvPara1) == 2 &&
                  offsetof(PszRcvOemInfo, rcvPara2) == 26,
              "receiver record layout");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are little-endian");
static_assert(sizeof(int) == 4 && sizeof(PszDevice) == 4, "the device travels as a 32-bit integer");

static const char *const PSZ_SPK_ITEM = "psz_spk";
static const char *const PSZ_RCV_ITEM = "psz_rcv";
// This must not be smaller than the size in the adapter's item table: the adapter refuses a vector
// shorter than the item.
static constexpr size_t PSZ_OEM_ITEM_SIZE = 64; // both items, as in the item table
static constexpr size_t PSZ_ALL_PARA_SIZE = 3 * sizeof(PszCalibPara);
static_assert(PSZ_OEM_ITEM_SIZE >= sizeof(PszRcvOemInfo), "a record fits its item");

// Reads the record of size infoSize at the start of item name; the version
// is the caller's to check.
static int PszReadOem(const std::string &name, void *info, size_t infoSize)
{
    std::vector<uint8_t> data;
    int ret = 0;
    {
        // The inner scope closes the adapter, and its hold on the service library, before the
        // bytes are examined.
        OemAdapter adapter;
        ret = adapter.Read(name, data);
    }
    if (ret != 0) {
        return ret;
    }
    // The adapter returns as many bytes as the table row says, so this triggers when a row is
    // smaller than its record: 40 bytes for the 50-byte receiver record would give -14.
    if (data.size() < infoSize) {
        CUST_LOG_ERROR("oem size %{public}d less than info size %{public}d", static_cast<int>(data.size()),
                       static_cast<int>(infoSize));
        return -EFAULT;
    }
    if (memcpy_s(info, infoSize, data.data(), infoSize) != SEC_OK) {
        CUST_LOG_ERROR("memcpy_s failed");
    }
    return 0;
}

// Writes the record at the start of a whole item, the rest of it zero.
static int PszWriteOem(const std::string &name, const void *info, size_t infoSize)
{
    // The adapter sends the full 64 bytes, so the tail must have a defined value: after a 26-byte
    // speaker record, 38 zero bytes follow.
    std::vector<uint8_t> data(PSZ_OEM_ITEM_SIZE, 0);
    if (memcpy_s(data.data(), data.size(), info, infoSize) != SEC_OK) {
        CUST_LOG_ERROR("memcpy_s failed");
    }
    OemAdapter adapter;
    return adapter.Write(name, data);
}

// A block copied whole, or cleared when the record holds no calibration.
static void PszTakeBlock(bool valid, const PszCalibPara &from, PszCalibPara *para)
{
    // An absent calibration is not an error: an item that reads as all zeros has version 0, not
    // 10, so the caller gets a zero block and result 0.
    if (!valid) {
        if (memset_s(para, sizeof(*para), 0, sizeof(*para)) != SEC_OK) {
            CUST_LOG_ERROR("memset_s failed");
        }
        return;
    }
    if (memcpy_s(para, sizeof(*para), &from, sizeof(from)) != SEC_OK) {
        CUST_LOG_ERROR("memcpy_s failed");
    }
}

static int PszReadSpkOem(PszCalibPara *para)
{
    PszSpkOemInfo info {};
    const int ret = PszReadOem(PSZ_SPK_ITEM, &info, sizeof(info));
    if (ret != 0) {
        return ret;
    }
    PszTakeBlock(info.version == PSZ_OEM_VERSION, info.spkPara, para);
    return 0;
}

static int PszReadRcvOem(PszDevice device, PszCalibPara *para)
{
    PszRcvOemInfo info {};
    const int ret = PszReadOem(PSZ_RCV_ITEM, &info, sizeof(info));
    if (ret != 0) {
        return ret;
    }
    // Anything but PSZ_DEVICE_RCV1 selects the second block, so callers must pass one of the two
    // receivers; the switch in PszReadCalibPara and the loop in PszReadAllCalibPara do.
    PszTakeBlock(info.version == PSZ_OEM_VERSION, device == PSZ_DEVICE_RCV1 ? info.rcvPara1 : info.rcvPara2, para);
    return 0;
}

// Both receivers' blocks live in one item, written read-modify-write: one
// receiver write at a time in this process, or one of two writers at once
// would put back the other receiver's block as it was before.
static std::mutex g_rcvWriteLock;

// Replaces one receiver's block in the stored record, keeping the other's.
static int PszWriteRcvOem(PszDevice device, const PszCalibPara *para)
{
    // Held until the write at the end has returned, so that no other receiver write in this
    // process falls between the read and the write.
    std::lock_guard<std::mutex> hold(g_rcvWriteLock);
    PszRcvOemInfo info {};
    const int ret = PszReadOem(PSZ_RCV_ITEM, &info, sizeof(info));
    if (ret != 0 || info.version != PSZ_OEM_VERSION) {
        CUST_LOG_INFO("oem read ret=%{public}d, oem info version is %{public}d", ret, info.version);
        if (memset_s(&info, sizeof(info), 0, sizeof(info)) != SEC_OK) {
            CUST_LOG_ERROR("memset_s failed");
        }
    }
    // Set after the possible wipe, which leaves version 0; with that stored, later reads would
    // treat both blocks as absent.
    info.version = PSZ_OEM_VERSION;
    PszCalibPara &block = device == PSZ_DEVICE_RCV1 ? info.rcvPara1 : info.rcvPara2;
    if (memcpy_s(&block, sizeof(block), para, sizeof(*para)) != SEC_OK) {
        CUST_LOG_ERROR("memcpy_s failed");
    }
    return PszWriteOem(PSZ_RCV_ITEM, &info, sizeof(info));
}

static int PszWriteSpkOem(const PszCalibPara *para)
{
    // No read and no lock: the record has no other device's block to preserve.
    PszSpkOemInfo info {};
    info.version = PSZ_OEM_VERSION;
    if (memcpy_s(&info.spkPara, sizeof(info.spkPara), para, sizeof(*para)) != SEC_OK) {
        CUST_LOG_ERROR("memcpy_s failed");
    }
    return PszWriteOem(PSZ_SPK_ITEM, &info, sizeof(info));
}

int PszWriteCalibPara(PszDevice device, const PszCalibPara *para)
{
    if (para == nullptr) {
        return -EINVAL;
    }
    // A C caller can pass any integer as the device, so values outside the three enumerators end
    // in the default branch before any item is touched.
    switch (device) {
    case PSZ_DEVICE_SPK:
        return PszWriteSpkOem(para);
    case PSZ_DEVICE_RCV1:
    case PSZ_DEVICE_RCV2:
        return PszWriteRcvOem(device, para);
    default:
        return -EINVAL;
    }
}

int PszReadCalibPara(PszDevice device, PszCalibPara *para)
{
    if (para == nullptr) {
        return -EINVAL;
    }
    switch (device) {
    case PSZ_DEVICE_SPK:
        return PszReadSpkOem(para);
    case PSZ_DEVICE_RCV1:
    case PSZ_DEVICE_RCV2:
        return PszReadRcvOem(device, para);
    default:
        return -EINVAL;
    }
}

int PszReadAllCalibPara(std::vector<uint8_t> &out)
{
    out.resize(PSZ_ALL_PARA_SIZE);
    // The enumerators double as block indexes, so they must stay consecutive from 0 in the
    // output's order.
    for (int i = PSZ_DEVICE_SPK; i <= PSZ_DEVICE_RCV2; ++i) {
        PszCalibPara block {};
        const int ret = i == PSZ_DEVICE_SPK ? PszReadSpkOem(&block) : PszReadRcvOem(static_cast<PszDevice>(i), &block);
        // Blocks copied before the failure stay in out, which keeps its 72 bytes.
        if (ret != 0) {
            return ret;
        }
        // The offsets are 0, 24 and 48; at the last, 72 - 48 = 24 bytes remain, exactly one block.
        const size_t offset = sizeof(block) * static_cast<size_t>(i);
        if (memcpy_s(out.data() + offset, PSZ_ALL_PARA_SIZE - offset, &block, sizeof(block)) != SEC_OK) {
            CUST_LOG_ERROR("memcpy_s failed");
        }
    }
    return 0;
}
