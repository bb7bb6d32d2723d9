/*
 * Runs one child process for each variant and gathers the results. Prepare writes a variant's
 * state directory and environment, Spawn starts the child with its output going into that
 * directory, and once the child is reaped its files are read back and the directory is removed.
 * Children end in any order, so rows and logs are stored by the variant's index. After a failed
 * start or run no new child is started, but those still running are waited for.
 */
#include "tools/quorvantis/variants/variant_runner.h"

#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "tools/quorvantis/variants/run_lifetime.h"
#include "tools/quorvantis/variants/run_status.h"
#include "tools/quorvantis/variants/scratch.h"
#include "tools/quorvantis/variants/tool_child.h"

namespace qvtool {
namespace {

// Counts the cores this process may run on, which can be fewer than the machine has. The result is
// at least 1, as a limit of 0 would let no child start.
size_t Cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int count = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
    return count > 0 ? static_cast<size_t>(count) : 1;
}

// mkdir -p of the parents of path.
bool MakeParents(const std::string &path)
{
    // Starting at 1 skips the slash of an absolute path, and what follows the last slash is left
    // to the caller: /a/b/c makes /a and /a/b. A parent that already exists is no error.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// Lays out the variant's state in dir; the environment entries naming it.
bool Prepare(const VariantSetting &setting, const Variant &variant, const std::string &dir,
             std::vector<std::string> &env)
{
    if (mkdir(dir.c_str(), 0700) != 0) {
        return false;
    }
    // The store takes its last assignment, so the variant's facts are appended.
    std::string store = setting.store;
    // Without this line end, the first appended assignment would join an unfinished last line of
    // the store.
    if (!store.empty() && store.back() != '\n') {
        store += '\n';
    }
    if (variant.locale.given) {
        store += "persist.sys.locale=" + variant.locale.value + "\n";
    }
    if (variant.ce.given) {
        store += "ro.config.ce_authenticate=" + variant.ce.value + "\n";
    }
    if (!WriteNewFile(dir + "/properties", store)) {
        return false;
    }
    // The library decides at load from the environment's image.
    env.push_back("QUORVANTIS_ROOT=" + setting.root);
    env.push_back("QUORVANTIS_PROPERTIES=" + dir + "/properties");
    env.push_back("QUORVANTIS_LOG=" + (setting.log ? dir + "/log" : std::string("/dev/null")));
    env.push_back(ParentEntry());
    if (variant.vendorCountry.given) {
        if (mkdir((dir + "/oeminfo").c_str(), 0700) != 0 ||
            !WriteNewFile(dir + "/oeminfo/18.bin", variant.vendorCountry.value)) {
            return false;
        }
        env.push_back("QUORVANTIS_OEMINFO=" + dir + "/oeminfo");
    }
    if (variant.board.given) {
        std::array<uint8_t, 16> node {};
        // The return value is not needed, as planning has already accepted the board through this
        // same function.
        BoardNodeBytes(variant.board.value, node);
        // The device path is joined without a separator, so it has to begin with a slash to lie
        // inside the overlay.
        const std::string file = dir + "/overlay" + setting.boardNode;
        if (!MakeParents(file) ||
            !WriteNewFile(file, std::string(reinterpret_cast<const char *>(node.data()), node.size()))) {
            return false;
        }
        env.push_back("QUORVANTIS_OVERLAY=" + dir + "/overlay");
    }
    // InheritedEnvironment leaves out the store, overlay, log and root names set above, so none of
    // them appears twice. When a variant gives no vendor country or board, this also keeps the
    // run's own OEM store or overlay entry from reaching the child.
    const std::vector<std::string> inherited = InheritedEnvironment();
    env.insert(env.end(), inherited.begin(), inherited.end());
    return true;
}

bool Spawn(const VariantSetting &setting, const std::string &dir, const std::vector<std::string> &env, pid_t &pid)
{
    std::vector<std::string> args = {"--root", setting.root, "variant-row"};
    if (setting.explain) {
        args.push_back("--explain");
    }
    args.push_back("--");
    args.insert(args.end(), setting.names.begin(), setting.names.end());
    return SpawnTool(args, env, dir + "/row", dir + "/err", pid);
}

std::string FirstLine(const std::string &file)
{
    std::string text;
    ReadWholeFile(file, text);
    return text.substr(0, text.find('\n'));
}

} // namespace

bool RunVariantProcesses(const VariantSetting &setting, const std::vector<Variant> &variants,
                         std::vector<VariantRow> &rows, std::string &logText, std::string &error)
{
    rows.assign(variants.size(), VariantRow {});
    std::vector<std::string> logs(variants.size());
    std::map<pid_t, size_t> running;
    const size_t jobs = Cores();
    size_t next = 0;
    bool ok = true;
    while (running.size() > 0 || (ok && next < variants.size())) {
        while (ok && next < variants.size() && running.size() < jobs) {
            const std::string dir = setting.scratch + "/variant-" + std::to_string(next);
            std::vector<std::string> env;
            pid_t pid = 0;
            // Both steps run inside the callback because SpawnTool has to be called from
            // StartChild. A failure of either one is reported through errno.
            const auto start = [&](pid_t &child) {
                return Prepare(setting, variants[next], dir, env) && Spawn(setting, dir, env, child);
            };
            if (!StartChild(start, pid)) {
                error = "cannot run variant " + std::to_string(next + 1) + ": " + strerror(errno);
                ok = false;
                break;
            }
            // next moves on only after a successful start, since the callback reads it by
            // reference. Directories count from 0 and messages from 1, so variant-0 is called
            // variant 1 in an error.
            running[pid] = next++;
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            // A signal ending the run reaps them itself, and says nothing.
            WaitWhileEnding();
            error = std::string("lost the variant runs: ") + strerror(errno);
            ok = false;
            break;
        }
        // Once reaped, a process number can be given to another process, so the guard has to
        // forget it at once, even when it is not one of the variants.
        RemoveChild(done);
        auto found = running.find(done);
        if (found == running.end()) {
            continue;
        }
        const size_t index = found->second;
        running.erase(found);
        const std::string dir = setting.scratch + "/variant-" + std::to_string(index);
        std::string text;
        // The row is read only after a normal exit with status 0. Testing ok first keeps the first
        // error from being replaced by those of children that end later.
        if (ok && (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ReadWholeFile(dir + "/row", text) ||
                   !DecodeRow(text, setting.names, rows[index]))) {
            WaitWhileEnding(); // a child the guard passed a signal to
            error = "variant " + std::to_string(index + 1) + " failed: " + DescribeRunEnd(status, FirstLine(dir + "/err"));
            ok = false;
        }
        // The log is read for failed variants too, and it has to happen before the directory is
        // removed.
        if (setting.log) {
            ReadWholeFile(dir + "/log", logs[index]);
        }
        RemoveTree(dir);
    }
    // Joined by index, so the lines of variant 1 come first even if variant 3 ended before it.
    for (const std::string &log : logs) {
        logText += log;
    }
    return ok && running.empty();
}

} // namespace qvtool
