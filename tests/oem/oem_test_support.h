#ifndef QUORVANTIS_TESTS_OEM_OEM_TEST_SUPPORT_H
#define QUORVANTIS_TESTS_OEM_OEM_TEST_SUPPORT_H

#include <cstring>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "oem/psz_calib.h"
#include "tests/support/log_capture.h"
#include "tests/support/oem_store.h"

namespace qvtest {

// A block whose 24 bytes count up from first.
inline PszCalibPara Para(uint8_t first)
{
    PszCalibPara para;
    const Bytes bytes = Pattern(sizeof(para), first);
    memcpy(&para, bytes.data(), sizeof(para));
    return para;
}

inline Bytes BytesOf(const PszCalibPara &para)
{
    const auto *start = reinterpret_cast<const uint8_t *>(&para);
    return Bytes(start, start + sizeof(para));
}

// A stored record: the version, little-endian, then the blocks, then zeros
// up to size (none when size is 0).
inline Bytes Record(int16_t version, std::initializer_list<PszCalibPara> blocks, size_t size = 64)
{
    Bytes bytes {static_cast<uint8_t>(version & 0xff), static_cast<uint8_t>((version >> 8) & 0xff)};
    for (const PszCalibPara &block : blocks) {
        const Bytes b = BytesOf(block);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    if (bytes.size() < size) {
        bytes.resize(size, 0);
    }
    return bytes;
}

inline std::string Text(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The log messages without their line numbers: "OemAdapter::Read: read oem psz_spk ret=0".
inline std::vector<std::string> LogTexts(const LogCapture &log)
{
    static const std::regex lineNumber("^([^ ]+):[0-9]+: ");
    std::vector<std::string> texts;
    for (const std::string &message : log.Messages()) {
        texts.push_back(std::regex_replace(message, lineNumber, "$1: "));
    }
    return texts;
}

} // namespace qvtest

#endif
