/*
 * Supplies what the logging macros attach to a message: a shortened function name, the format's
 * offset in its section, and an identifier read from this module's build ID. The identifier comes
 * from walking the loaded modules until one contains LogModuleId itself, then searching that
 * module's notes. The debug flag and the call counter are separate file-level state.
 */
#include "common/cust_log_macros.h"

#include <elf.h>
#include <link.h>

#include <cstring>

#include "common/misc_helps.h"

namespace {
bool g_debug = false;
int64_t g_callCount = 0;
} // namespace

void CustLog::SetDebug(bool on)
{
    g_debug = on;
}

void CustLog::RefDebug()
{
    std::string value;
    MiscHelps::PropertyGetValue("vendor.cust.audio.debug", value, "false");
    g_debug = value == "true";
}

bool CustLog::GetDebug()
{
    return g_debug;
}

int64_t CustLog::GetCnt()
{
    return g_callCount++;
}

// Start of this object's _hilog_ section, provided by the linker.
extern "C" const char __start__hilog_[] __attribute__((visibility("hidden")));

namespace quorvantis {

std::string FunctionName(const std::string &prettySignature)
{
    std::string name = prettySignature;
    // The parameter list goes first, because rfind would otherwise stop at a blank inside it:
    // "char *A::B(int x)" becomes "char *A::B", then "*A::B", then "A::B".
    size_t open = name.find('(');
    if (open != std::string::npos) {
        name.erase(open);
    }
    size_t blank = name.rfind(' ');
    if (blank != std::string::npos) {
        name.erase(0, blank + 1);
    }
    size_t star = name.find('*');
    if (star != std::string::npos) {
        name.erase(star, 1);
    }
    return name;
}

unsigned int LogFormatOffset(const char *format)
{
    return static_cast<unsigned int>(format - __start__hilog_);
}

namespace {

struct BuildIdSearch {
    const void *inside;
    unsigned int id;
};

// Callback for dl_iterate_phdr: 0 moves on to the next module, 1 ends the walk.
int FindBuildId(dl_phdr_info *info, size_t, void *data)
{
    auto *search = static_cast<BuildIdSearch *>(data);
    const auto address = reinterpret_cast<ElfW(Addr)>(search->inside);
    bool mine = false;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum && !mine; ++i) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
        mine = ph.p_type == PT_LOAD && address >= start && address < start + ph.p_memsz;
    }
    if (!mine) {
        return 0;
    }
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) {
            continue;
        }
        const char *note = reinterpret_cast<const char *>(info->dlpi_addr + ph.p_vaddr);
        const char *end = note + ph.p_memsz;
        while (note + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) header;
            memcpy(&header, note, sizeof(header));
            const char *name = note + sizeof(header);
            // Names and descriptors are padded to four bytes, so a 5-byte name takes up 8.
            const char *desc = name + ((header.n_namesz + 3) & ~3U);
            if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 && memcmp(name, "GNU", 4) == 0 &&
                header.n_descsz >= 4) {
                const auto *bytes = reinterpret_cast<const unsigned char *>(desc);
                // Lowest byte first: 12 34 56 78 gives 0x78563412.
                search->id = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned int>(bytes[3]) << 24);
                return 1;
            }
            note = desc + ((header.n_descsz + 3) & ~3U);
        }
    }
    // The right module had no usable build ID, so the walk stops and id stays 0.
    return 1;
}

} // namespace

unsigned int LogModuleId()
{
    // The walk runs once, on the first call; later calls reuse the stored result.
    static const unsigned int id = [] {
        BuildIdSearch search {reinterpret_cast<const void *>(&LogModuleId), 0};
        dl_iterate_phdr(FindBuildId, &search);
        return search.id;
    }();
    return id;
}

} // namespace quorvantis
