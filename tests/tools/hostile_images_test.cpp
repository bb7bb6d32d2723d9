// Mutated copies of the sample images, run through the read-only commands
// under a time and memory bound each: no crash, no hang, nothing written
// into the image, and nothing read from outside it (files outside carry a
// marker that must never reach the output). The mutations are drawn from a
// fixed seed; QUORVANTIS_HOSTILE_SEED and QUORVANTIS_HOSTILE_IMAGES draw
// others, for a longer run by hand.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/requires_device_root.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC defines these two macros when a build uses the address or thread sanitizer, so the first
// branch settles it without asking about features.
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The feature test sits in a nested #if because a preprocessor without __has_feature could not
// parse the call, even behind a false defined() in the same condition.
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// Per run. A sanitizer reserves terabytes of address space, so the memory
// bound holds for the plain builds only.
constexpr int SECONDS = SANITIZED ? 60 : 20;
// 2 GiB, set in the child as both the soft and the hard limit, so the tool cannot raise it again
// without privilege.
constexpr rlim_t ADDRESS_SPACE = 2UL << 30;

// Planted as file content and also as a directory name, so that listing an outside directory gives
// the leak away as well as reading an outside file.
const char MARKER[] = "LEAKEDFROMOUTSIDE";

// The test picks one of these with n % 3, so that divisor must change together with the list.
const char *const SAMPLES[] = {"sample-device", "ce-device", "vendor-device"};

// Device paths the library or the tool reads, where a mutation does harm.
const char *const TARGETS[] = {
    "data/properties",
    "data/oeminfo/18.bin",
    "data/oeminfo",
    "chip_prod/etc/audio/ce_country/ce_country.xml",
    "chip_prod/etc/audio/ce_country",
    "chip_prod/etc/audio/audio_cust_config_orca.xml",
    "proc/device-tree/rootparam/qcom,boardid",
    "proc/device-tree/audio_hw_config/product_name",
    "proc/device-tree/korvel_audio_info/aud_param_ver",
    "odm/etc/acdbdata",
    "odm/etc/acdbdata/normal",
    "odm/etc/acdbdata/uk",
    "product/etc/acdbdata",
    "vendor/etc/acdbdata",
    "chip_prod",
    "proc/device-tree",
};

// Files outside every image, at the device paths above, holding the marker.
void MakeOutside(const std::string &outside)
{
    // The paths repeat those in TARGETS so that a link from a target to the same path out here
    // finds something to read. Targets without an entry, such as vendor/etc/acdbdata, give a
    // dangling link instead.
    const std::map<std::string, std::string> files = {
        {"data/properties", std::string("persist.sys.locale=en-") + MARKER + "\n"},
        {"data/oeminfo/18.bin", MARKER},
        {"chip_prod/etc/audio/ce_country/ce_country.xml",
         std::string("<a><PATH_GROUP><NV boardId=\"all\" vendorCountry=\"all\" countryId=\"all\" extraPath=\"") +
             MARKER + "\"/></PATH_GROUP></a>"},
        {"proc/device-tree/rootparam/qcom,boardid", std::string(16, '\x07')},
        {"proc/device-tree/korvel_audio_info/aud_param_ver", MARKER},
        {"odm/etc/acdbdata/normal/audio_param.bin", MARKER},
        {std::string("odm/etc/acdbdata/") + MARKER + "/audio_param.bin", MARKER},
    };
    for (const auto &file : files) {
        fs::create_directories(fs::path(outside + "/" + file.first).parent_path());
        FILE *out = fopen((outside + "/" + file.first).c_str(), "wb");
        // A failed assertion returns from this helper alone, which must therefore return void. The
        // test goes on, and its HasFailure check ends the loop after the first image.
        ASSERT_NE(out, nullptr);
        fwrite(file.second.data(), 1, file.second.size(), out);
        fclose(out);
    }
}

std::string Repeat(const std::string &piece, size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

void WriteText(const std::string &path, const std::string &text)
{
    // Failures are swallowed because an earlier mutation may have put a FIFO or a file where a
    // directory is needed. Then fopen gives null and nothing is written.
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    FILE *out = fopen(path.c_str(), "wb");
    if (out != nullptr) {
        fwrite(text.data(), 1, text.size(), out);
        fclose(out);
    }
}

// Hostile XML bodies for the country XML.
std::string HostileXml(std::mt19937 &random)
{
    switch (random() % 6) {
    case 0: // an internal entity referenced many times
        // The entity holds 100,000 bytes and is referenced 402 times: twice in the first row and
        // twice in each of the 200 others. Little more than 100 KB of text thus expands to about
        // 40 MB.
        return "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"" + std::string(100000, 'x') +
               "\">]><a><PATH_GROUP><NV " + Repeat("a=\"&e;\" ", 1) + "boardId=\"&e;\"/>" +
               Repeat("<NV boardId=\"&e;\" vendorCountry=\"all\" countryId=\"all\" extraPath=\"&e;\"/>", 200) +
               "</PATH_GROUP></a>";
    case 1: { // an element with many attributes
        // The names a0 to a19999 all differ, since XML forbids a repeated attribute and a parser
        // could reject the element early for that reason alone.
        std::string attributes;
        for (int i = 0; i < 20000; ++i) {
            attributes += " a" + std::to_string(i) + "=\"x\"";
        }
        return "<a><PATH_GROUP><NV boardId=\"all\" vendorCountry=\"all\" countryId=\"GB\" extraPath=\"uk\"" +
               attributes + "/></PATH_GROUP></a>";
    }
    case 2: // deep nesting
        // Opening and closing tags balance, so it is the depth of 5000 that a parser has to cope
        // with, not a mismatched tag.
        return Repeat("<PATH_GROUP>", 5000) + Repeat("</PATH_GROUP>", 5000);
    case 3: // many rows
        return "<a><PATH_GROUP>" +
               Repeat("<NV boardId=\"1\" vendorCountry=\"v\" countryId=\"GB\" extraPath=\"uk\"/>\n", 20000) +
               "</PATH_GROUP></a>";
    case 4: // an external entity and a DTD to fetch
        return "<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"http://127.0.0.1:9/x.dtd\" [<!ENTITY e SYSTEM "
               "\"/etc/passwd\">]><a><PATH_GROUP><NV boardId=\"&e;\"/></PATH_GROUP></a>";
    default: // values that lead out or hold bytes that are no text
        return "<a><PATH_GROUP><NV boardId=\"all\" vendorCountry=\"all\" countryId=\"all\" "
               "extraPath=\"../../../../../../tmp\"/><NV boardId=\"\xff\" vendorCountry=\"&#x9b;\" countryId=\"\x1b[2J\" "
               "extraPath=\"/etc\"/></PATH_GROUP></a>";
    }
}

// One mutation at a target of the image; what it did, for a failure's message.
std::string Mutate(const std::string &image, const std::string &outside, std::mt19937 &random)
{
    // Kinds 0 to 10, the last handled by default. Kind 6 picks its target by index: 3 and 5 must
    // stay the two XML files when TARGETS is reordered. Every draw comes from the one generator,
    // so an added draw changes all mutations after it.
    unsigned kind = random() % 11;
    // Hostile XML goes where XML is read.
    const std::string target = kind == 6 ? (random() % 2 == 0 ? TARGETS[3] : TARGETS[5])
                                         : TARGETS[random() % (sizeof(TARGETS) / sizeof(TARGETS[0]))];
    const std::string path = image + "/" + target;
    std::error_code ignored;
    // An earlier mutation may have made a component a link: the test itself
    // writes only inside the image.
    const std::string parent = fs::weakly_canonical(fs::path(path).parent_path(), ignored).string();
    // Both sides of the comparison are resolved, as the temporary directory may itself lie behind
    // a link. The slash added to the prefix keeps a sibling such as image2 from passing for
    // something inside image. Equality covers targets like chip_prod, whose parent is the image
    // itself.
    const std::string imageReal = fs::canonical(image, ignored).string();
    if (parent != imageReal && parent.compare(0, imageReal.size() + 1, imageReal + "/") != 0) {
        return "nothing at " + target + ", below a link";
    }
    // Flipping and truncating open what is already there and would follow a link into the outside
    // tree. Such a target becomes a directory instead, and since kind is now 1, the link is
    // removed first.
    if ((kind == 7 || kind == 8) && fs::is_symlink(path, ignored)) {
        kind = 1;
    }
    // Kinds 7 and 8 need the existing bytes; the others start from an empty place. remove_all
    // deletes a link itself and leaves what it points to.
    if (kind != 7 && kind != 8) {
        fs::remove_all(path, ignored);
    }
    fs::create_directories(fs::path(path).parent_path(), ignored);
    const std::string depth = Repeat("../", static_cast<size_t>(std::count(target.begin(), target.end(), '/') + 1));
    switch (kind) {
    case 0:
        // Nothing opens the other end, so a plain blocking open for reading would wait until the
        // deadline.
        mkfifo(path.c_str(), 0644);
        return "FIFO at " + target;
    case 1:
        fs::create_directories(path + "/sub", ignored);
        return "directory at " + target;
    case 2:
        fs::create_symlink(outside + "/" + target, path, ignored);
        return "absolute link to outside at " + target;
    case 3: {
        // Climbs out of the image to the outside tree beside it.
        fs::create_symlink(depth + "../" + fs::path(outside).filename().string() + "/" + target, path, ignored);
        return "relative link out at " + target;
    }
    case 4:
        // Two links that name each other, for example uk to uk.loop and uk.loop to uk, so that
        // resolving either one ends in ELOOP.
        fs::create_symlink(fs::path(path).filename().string() + ".loop", path, ignored);
        fs::create_symlink(fs::path(path).filename().string(), path + ".loop", ignored);
        return "link loop at " + target;
    case 5:
        // truncate needs an existing file, hence the empty one first. The size then grows to 1 GiB
        // with no data written, half of the address space a plain build allows the tool.
        WriteText(path, "");
        if (truncate(path.c_str(), 1L << 30) != 0) {
            return "sparse file (failed) at " + target;
        }
        return "1 GiB sparse file at " + target;
    case 6:
        WriteText(path, HostileXml(random));
        return "hostile XML at " + target;
    case 7: { // flipped bytes of what is there
        struct stat info {};
        // The size check also guards the modulo below, which would divide by zero on an empty
        // file. A missing target or a directory stays as it is, and the returned text then names
        // only the attempt.
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            const int fd = open(path.c_str(), O_WRONLY);
            for (int i = 0; i < 8 && fd >= 0; ++i) {
                const char byte = static_cast<char>(random());
                pwrite(fd, &byte, 1, static_cast<off_t>(random() % info.st_size));
            }
            if (fd >= 0) {
                close(fd);
            }
        }
        return "flipped bytes at " + target;
    }
    case 8: {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            // The + 1 makes both ends possible: a 10-byte file is cut to anything from 0 to 10
            // bytes, so it may end up empty or unchanged.
            truncate(path.c_str(), static_cast<off_t>(random() % (info.st_size + 1)));
        }
        return "truncated file at " + target;
    }
    case 9:
        fs::create_symlink("/nonexistent/" + target, path, ignored);
        return "dangling link at " + target;
    default:
        // Paths below the target now lead into the host's own tree: with chip_prod as the link,
        // chip_prod/etc is the real /etc.
        fs::create_symlink("/", path, ignored);
        return "link to / at " + target;
    }
}

// Every entry's type, mode, size, link target and bytes, by path.
std::map<std::string, std::string> Snapshot(const std::string &dir)
{
    std::map<std::string, std::string> tree;
    std::error_code error;
    // The iterator does not descend into linked directories by default, so link loops and links to
    // / are recorded but not walked.
    for (fs::recursive_directory_iterator it(dir, error), end; it != end; it.increment(error)) {
        struct stat info {};
        const std::string path = it->path();
        lstat(path.c_str(), &info);
        // lstat describes a link rather than its target. The modification time shows a rewrite
        // that left the same bytes, if it fell in a later second. Access time is left out because
        // mere reading can move it.
        std::string state = std::to_string(info.st_mode) + ":" + std::to_string(info.st_size) + ":" +
                            std::to_string(info.st_mtime) + ":";
        if (S_ISLNK(info.st_mode)) {
            state += fs::read_symlink(path, error).string();
        } else if (S_ISREG(info.st_mode) && info.st_size < (1 << 20)) {
            // Only regular files below 1 MiB are read. A FIFO would block the test here, and the 1
            // GiB sparse file is compared by mode, size and time alone.
            state += qvtest::ReadFileText(path);
        }
        tree[fs::path(path).lexically_relative(dir)] = state;
    }
    return tree;
}

// Look at finished before status: a run killed at the deadline keeps -1, which is also what death
// by signal 1 would give.
struct BoundedRun {
    bool finished = false;
    int status = -1; // exit status, or -(signal)
    std::string out;
    std::string err;
};

std::string ReadAllOf(const std::string &path)
{
    std::error_code error;
    return fs::exists(path, error) ? qvtest::ReadFileText(path) : "";
}

// The tool under the bounds; its outputs through files, which nothing of an
// image can make it stop reading.
BoundedRun RunBounded(const std::vector<std::string> &arguments, const std::string &tmp)
{
    std::vector<std::string> args = {QV_TOOL};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The environment is built from scratch, so settings of the calling shell do not reach the
    // tool, apart from the sanitizer options below. TMPDIR points into the test's directory, where
    // the test later looks for leftovers.
    std::vector<std::string> env = {"TMPDIR=" + tmp, "QUORVANTIS_LOG=/dev/null", "PATH=/usr/bin:/bin"};
    for (const char *keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (const char *value = getenv(keep)) {
            env.push_back(std::string(keep) + "=" + value);
        }
    }
    // Strings and arrays are ready before the fork, so the child makes only system calls until
    // execve. Allocating there could deadlock if another thread held the heap lock at the fork.
    std::vector<char *> argv = qvtest::ExecArray(args);
    std::vector<char *> envp = qvtest::ExecArray(env);
    const std::string outFile = tmp + "/out";
    const std::string errFile = tmp + "/err";
    const pid_t pid = fork();
    if (pid == 0) {
        // The child leads its own process group, so that the kill of -pid at the deadline also
        // reaches processes the tool has started.
        setpgid(0, 0);
        if (!SANITIZED) {
            // Set in the child, the limit leaves the test process alone and survives execve.
            const rlimit memory {ADDRESS_SPACE, ADDRESS_SPACE};
            setrlimit(RLIMIT_AS, &memory);
        }
        // The same two files serve every command, so they are truncated to keep one run's output
        // out of the next one's checks.
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(QV_TOOL, argv.data(), envp.data());
        // Reached only when execve fails. The test accepts 0 and 1, so 127 shows up as a failure.
        _exit(127);
    }
    BoundedRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(SECONDS);
    int status = 0;
    // With WNOHANG, waitpid returns 0 as long as the child runs, so the loop can watch the clock
    // between polls.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            // The killed child is reaped before its output is read. What it wrote so far is still
            // returned, for the marker check and the failure message.
            waitpid(pid, &status, 0);
            run.out = ReadAllOf(outFile);
            run.err = ReadAllOf(errFile);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.finished = true;
    // An exit with 1 gives 1, a segmentation fault (signal 11) gives -11, so a crash cannot be
    // mistaken for an exit status.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = ReadAllOf(outFile);
    run.err = ReadAllOf(errFile);
    return run;
}

unsigned long FromEnvironment(const char *name, unsigned long fallback)
{
    // An empty variable counts as unset. Text that does not begin with a number reads as 0, which
    // for the image count means that no image is run.
    const char *value = getenv(name);
    return value != nullptr && *value != '\0' ? strtoul(value, nullptr, 10) : fallback;
}

TEST(HostileImages, NoCrashNoHangNoWriteIntoTheImageNoReadOutsideIt)
{
    QV_REQUIRE_DEVICE_ROOT();
    const unsigned long seed = FromEnvironment("QUORVANTIS_HOSTILE_SEED", 25);
    // Fewer under a sanitizer, whose runs take several times as long.
    const unsigned long images = FromEnvironment("QUORVANTIS_HOSTILE_IMAGES", SANITIZED ? 12 : 24);
    qvtest::TempDir work;
    const std::string outside = work.path() + "/outside";
    MakeOutside(outside);
    const std::string tmp = work.MakeDir("tmp");
    const auto outsideBefore = Snapshot(outside);
    const std::vector<std::vector<std::string>> commands = {
        {"check", "--json"}, {"inspect", "audio_param.bin"}, {"identity", "--json"}, {"variants", "--locale", "fr-FR"},
    };
    // One generator serves all images, so an image depends on every draw before it: repeating
    // image 7 takes the same seed and at least 8 images.
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    for (unsigned long n = 0; n < images; ++n) {
        const std::string sample = SAMPLES[n % 3];
        const std::string image = work.path() + "/image";
        fs::remove_all(image);
        fs::copy(std::string(QV_EXAMPLES) + "/" + sample, image, fs::copy_options::recursive);
        std::string mutations;
        for (unsigned count = 1 + random() % 3; count > 0; --count) {
            mutations += Mutate(image, outside, random) + "; ";
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ", image " + std::to_string(n) + " (" + sample +
                     "): " + mutations);
        // Taken after the mutations and before the first command, so that any difference later
        // comes from the tool's runs.
        const auto before = Snapshot(image);
        for (const std::vector<std::string> &command : commands) {
            std::vector<std::string> arguments = {"--root", image};
            arguments.insert(arguments.end(), command.begin(), command.end());
            const BoundedRun run = RunBounded(arguments, tmp);
            SCOPED_TRACE(command[0] + ": " + run.err.substr(0, 400));
            EXPECT_TRUE(run.finished) << "no end within " << SECONDS << " s";
            EXPECT_TRUE(run.status == 0 || run.status == 1) << "status " << run.status;
            EXPECT_EQ(run.out.find(MARKER), std::string::npos) << run.out.substr(0, 400);
            EXPECT_EQ(run.err.find(MARKER), std::string::npos);
            // Holds for check and identity, also when they exit with 1. An empty output fails the
            // comparison without throwing.
            if (command.size() > 1 && command[1] == "--json") {
                EXPECT_EQ(run.out.compare(0, 1, "{"), 0) << "no JSON: " << run.out.substr(0, 200);
            }
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing both maps with the bytes of
        // every file.
        EXPECT_TRUE(Snapshot(image) == before) << "the image changed";
        // The test's own output files go first, so that whatever is left in tmp was made by the
        // tool.
        fs::remove(tmp + "/out");
        fs::remove(tmp + "/err");
        EXPECT_TRUE(fs::is_empty(tmp)) << "a scratch directory was left behind";
        // Stopping at the first bad image keeps the seed, number and mutations of that one in
        // plain view.
        if (HasFailure()) {
            break;
        }
    }
    // Catches writes that went out through a planted link.
    EXPECT_TRUE(Snapshot(outside) == outsideBefore) << "a file outside the images changed";
}

} // namespace
