#ifndef QUORVANTIS_TESTS_SUPPORT_OEM_STORE_H
#define QUORVANTIS_TESTS_SUPPORT_OEM_STORE_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qvtest {

using Bytes = std::vector<uint8_t>;

// size bytes counting up from first, so that any shift or tear shows.
inline Bytes Pattern(size_t size, uint8_t first)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(first + i);
    }
    return bytes;
}

inline Bytes FileBytes(const std::string &path)
{
    const std::string text = ReadFileText(path);
    return Bytes(text.begin(), text.end());
}

// A fresh, empty store directory named by QUORVANTIS_OEMINFO.
struct OemStoreDir {
    TempDir dir;
    ScopedEnv env {"QUORVANTIS_OEMINFO", dir.path()};
    std::string Item(const std::string &name) const { return dir.path() + "/" + name; }
};

} // namespace qvtest

#endif
