#ifndef QUORVANTIS_TESTS_OEM_FAKE_OEMINFO_STATE_H
#define QUORVANTIS_TESTS_OEM_FAKE_OEMINFO_STATE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the fake OEM service saw and how it answers. It lives in a library of
// its own, so that it outlasts every unloading of the fake service.
struct FakeOemCall {
    std::string op; // "read", "write", "read_for_reused", "write_for_reused"
    int32_t id;
    int32_t subId; // -1 for the plain operations
    int32_t size;
    std::vector<uint8_t> bytes; // what a write was handed, or what a read handed back
};

struct FakeOemState {
    std::vector<FakeOemCall> calls;
    // Non-zero results are returned by the reads or writes of failSubId
    // (every item when it is -2); a failing read leaves FAKE_OEM_LEFT_BYTE in
    // its buffer.
    int readResult = 0;
    int writeResult = 0;
    int32_t failSubId = -2;
    // Items by sub-id (-1 for plain items): what reads return, what writes store.
    std::map<int32_t, std::vector<uint8_t>> items;
    // Reads answer from the service's own state instead: a count of the reads
    // it served while it stayed loaded, and the number of the call.
    bool answerFromOwnState = false;

    void Reset() { *this = FakeOemState {}; }
};

constexpr uint8_t FAKE_OEM_LEFT_BYTE = 0x5A;

FakeOemState &FakeOem();

#endif
