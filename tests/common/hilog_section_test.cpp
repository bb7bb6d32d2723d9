// Reads libQuorvantis.so as a file: every log format, the one of the
// KnodeReader::Read template instance included, must lie in _hilog_, or its
// offset from the section start means nothing to the device's log service.
#include <dlfcn.h>
#include <elf.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "knode/knode.h"
#include "tests/support/temp_dir.h"

namespace {

struct Section {
    std::string name;
    Elf64_Shdr header;
};

// Holds the whole file in memory and parses only its section headers. A file that is too short, is
// not ELF or is not 64-bit leaves sections_ empty, so Find then returns 0 and callers must test
// for that before asking for contents.
class LibraryElf {
public:
    explicit LibraryElf(const std::string &path) : image_(qvtest::ReadFileText(path))
    {
        if (image_.size() < sizeof(Elf64_Ehdr) || memcmp(image_.data(), ELFMAG, SELFMAG) != 0 ||
            image_[EI_CLASS] != ELFCLASS64) {
            return;
        }
        Elf64_Ehdr file;
        // Copied out because the bytes of a string carry no alignment promise for an ELF struct.
        memcpy(&file, image_.data(), sizeof(file));
        std::vector<Elf64_Shdr> headers(file.e_shnum);
        // The header table must lie inside the file, and the index of the name table must lie
        // inside the header table. With no headers at all, every index fails the second test.
        if (file.e_shoff + headers.size() * sizeof(Elf64_Shdr) > image_.size() || file.e_shstrndx >= headers.size()) {
            return;
        }
        memcpy(headers.data(), image_.data() + file.e_shoff, headers.size() * sizeof(Elf64_Shdr));
        const Elf64_Shdr &names = headers[file.e_shstrndx];
        for (const Elf64_Shdr &header : headers) {
            sections_.push_back({String(names, header.sh_name), header});
        }
    }

    // Index of the named section, or 0 (the null section) when there is none.
    size_t Find(const std::string &name) const
    {
        for (size_t i = 0; i < sections_.size(); ++i) {
            if (sections_[i].name == name) {
                return i;
            }
        }
        return 0;
    }
    // The index must come from a successful Find, since it is not checked here. A range that runs
    // past the end of the file gives an empty string.
    std::string Contents(size_t index) const
    {
        const Elf64_Shdr &header = sections_[index].header;
        return header.sh_offset + header.sh_size <= image_.size() ? image_.substr(header.sh_offset, header.sh_size)
                                                                  : std::string();
    }
    // Names of the symbols whose name contains part, with their section index.
    std::vector<std::pair<std::string, size_t>> Symbols(const std::string &part) const
    {
        std::vector<std::pair<std::string, size_t>> found;
        // Local symbols such as function statics appear in .symtab but not in .dynsym, so a
        // stripped library yields an empty list.
        const size_t table = Find(".symtab");
        if (table == 0) {
            return found;
        }
        // For a symbol table, sh_link is the index of the section that holds its names.
        const Elf64_Shdr &strings = sections_[sections_[table].header.sh_link].header;
        const std::string entries = Contents(table);
        for (size_t at = 0; at + sizeof(Elf64_Sym) <= entries.size(); at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            memcpy(&symbol, entries.data() + at, sizeof(symbol));
            const std::string name = String(strings, symbol.st_name);
            if (name.find(part) != std::string::npos) {
                found.emplace_back(name, symbol.st_shndx);
            }
        }
        return found;
    }

private:
    std::string String(const Elf64_Shdr &table, size_t offset) const
    {
        const size_t at = table.sh_offset + offset;
        // Copies up to the next zero byte. The terminator of image_ itself stops the copy if the
        // file ends first.
        return at < image_.size() ? std::string(image_.c_str() + at) : std::string();
    }

    std::string image_;
    std::vector<Section> sections_;
};

// Asks the loader which file a library function came from, so the test reads the very library it
// is linked with. An empty result fails the name check in the first test.
std::string LibraryPath()
{
    Dl_info info {};
    auto member = &KnodeReader::ReadRawStr;
    void *address = nullptr;
    // A member pointer cannot be cast to void *. Its first word is the code address for a
    // non-virtual member under the Itanium C++ ABI, and only that word is copied.
    memcpy(&address, &member, sizeof(address));
    return dladdr(address, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
}

TEST(HilogSection, HoldsTheFormatOfTheReadTemplate)
{
    const std::string path = LibraryPath();
    ASSERT_NE(path.find("libQuorvantis.so"), std::string::npos) << path;
    LibraryElf library(path);
    const size_t hilog = library.Find("_hilog_");
    ASSERT_NE(hilog, 0U) << "no _hilog_ section in " << path;
    const std::string formats = library.Contents(hilog);
    // The added zero byte requires the format to end right here, so a longer text with the same
    // beginning does not count.
    EXPECT_NE(formats.find(std::string("%{public}s:%{public}d: read file %s len %d failed, error is %s") + '\0'),
              std::string::npos);
    EXPECT_NE(formats.find("%{public}s:%{public}d: GetBoardid: %s"), std::string::npos);
}

TEST(HilogSection, HoldsEveryFormatOfTheLibrary)
{
    LibraryElf library(LibraryPath());
    const size_t hilog = library.Find("_hilog_");
    const auto formats = library.Symbols("hilogFmt");
    if (formats.empty()) {
        GTEST_SKIP() << "the library carries no symbol table to check";
    }
    // Guards against a pass in which the template's format is simply absent from the symbol list.
    bool sawTemplate = false;
    for (const auto &format : formats) {
        EXPECT_EQ(format.second, hilog) << format.first << " lies outside _hilog_";
        sawTemplate = sawTemplate || format.first.find("KnodeReader4ReadI") != std::string::npos;
    }
    EXPECT_TRUE(sawTemplate);
}

} // namespace
