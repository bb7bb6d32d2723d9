// A stand-in for liboeminfo.so that records its calls in FakeOem() and
// answers as scripted there. Built three ways: complete, without the
// operations, and with an unresolvable symbol so that loading it fails.
#include <cstring>

#include "tests/oem/fake_oeminfo_state.h"

#if defined(FAKE_OEMINFO_UNLOADABLE)
extern "C" void qvtest_symbol_nobody_defines();
__attribute__((constructor)) static void NeedsMissingSymbol()
{
    qvtest_symbol_nobody_defines();
}
#else

#if !defined(FAKE_OEMINFO_NO_OPS)
static bool Fails(int result, int32_t subId)
{
    const FakeOemState &s = FakeOem();
    return result != 0 && (s.failSubId == -2 || s.failSubId == subId);
}

static int Read(const char *op, int32_t id, int32_t subId, int32_t size, uint8_t *buf)
{
    FakeOemState &s = FakeOem();
    s.calls.push_back({op, id, subId, size, {}});
    if (size <= 0 || buf == nullptr) {
        return -100;
    }
    if (Fails(s.readResult, subId)) {
        memset(buf, FAKE_OEM_LEFT_BYTE, static_cast<size_t>(size));
        return s.readResult;
    }
    std::vector<uint8_t> item = s.items[subId];
    if (s.answerFromOwnState) {
        // Kept in this library: it lasts as long as the loader keeps the
        // service loaded, across operations wherever the C library never
        // unloads.
        static uint8_t servedWhileLoaded = 0;
        item = {++servedWhileLoaded, static_cast<uint8_t>(s.calls.size())};
    }
    item.resize(static_cast<size_t>(size), 0);
    memcpy(buf, item.data(), item.size());
    s.calls.back().bytes = item;
    return 0;
}

static int Write(const char *op, int32_t id, int32_t subId, int32_t size, const uint8_t *buf)
{
    FakeOemState &s = FakeOem();
    if (size <= 0 || buf == nullptr) {
        // Recorded without bytes, because a null buf or a negative size gives no valid range to
        // copy.
        s.calls.push_back({op, id, subId, size, {}});
        return -100;
    }
    s.calls.push_back({op, id, subId, size, std::vector<uint8_t>(buf, buf + size)});
    if (Fails(s.writeResult, subId)) {
        return s.writeResult;
    }
    // The key is the sub-id alone, so two ids with the same sub-id share one item.
    s.items[subId].assign(buf, buf + size);
    return 0;
}

extern "C" __attribute__((visibility("default"))) int rmt_oeminfo_read(int32_t id, int32_t size, uint8_t *buf)
{
    return Read("read", id, -1, size, buf);
}

extern "C" __attribute__((visibility("default"))) int rmt_oeminfo_write(int32_t id, int32_t size, uint8_t *buf)
{
    return Write("write", id, -1, size, buf);
}

extern "C" __attribute__((visibility("default"))) int rmt_oeminfo_read_for_reused(int32_t id, int32_t subId,
                                                                                  int32_t size, uint8_t *buf)
{
    return Read("read_for_reused", id, subId, size, buf);
}

extern "C" __attribute__((visibility("default"))) int rmt_oeminfo_write_for_reused(int32_t id, int32_t subId,
                                                                                   int32_t size, uint8_t *buf)
{
    return Write("write_for_reused", id, subId, size, buf);
}
#endif
#endif
