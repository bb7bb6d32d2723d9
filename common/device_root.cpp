/*
 * Maps device paths to host paths by walking them one component at a time and reading symbolic
 * links itself, so that the host kernel does not apply a link's absolute target to its own root.
 * HostPath tries the overlay first and then the image. ResolveDevicePath makes the same choice but
 * answers in device terms, and ResolveBoundedPath chains the two. The environment is read again on
 * each call and nothing is cached, so a changed variable takes effect at the next call. Without
 * QUORVANTIS_DEVICE_ROOT, paths pass through unchanged and resolving is plain realpath.
 */
#include "common/device_root.h"

#include <climits>
#include <cstdlib>

#ifdef QUORVANTIS_DEVICE_ROOT
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <vector>
#endif

namespace quorvantis {

#ifdef QUORVANTIS_DEVICE_ROOT
namespace {

constexpr int MAX_LINKS = 40; // as the kernel's ELOOP limit

// A lone "/" survives, while "/img//" becomes "/img", ready for a device path with its own leading
// "/" to be appended.
std::string WithoutTrailingSlashes(std::string text)
{
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

std::string ImageRoot()
{
    const char *root = getenv("QUORVANTIS_ROOT");
    return WithoutTrailingSlashes(root != nullptr ? root : "");
}

// Inserts at the front, in order, so that a link's target is walked before what followed the link:
// "a//b/" put before [c] gives [a, b, c]. Empty components vanish, and an empty path adds nothing.
void PushComponents(std::deque<std::string> &queue, const std::string &path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        if (slash > start) {
            parts.emplace_back(path, start, slash - start);
        }
        start = slash + 1;
    }
    queue.insert(queue.begin(), parts.begin(), parts.end());
}

std::string Join(const std::vector<std::string> &parts)
{
    if (parts.empty()) {
        return "/";
    }
    std::string path;
    for (const std::string &part : parts) {
        path += "/" + part;
    }
    return path;
}

// Resolves an absolute device path inside root as if root were "/". When
// mustExist is false, missing components are kept as they are written.
bool ResolveInImage(const std::string &root, const std::string &devicePath, bool mustExist, std::string &out)
{
    std::deque<std::string> pending;
    PushComponents(pending, devicePath);
    std::vector<std::string> done;
    int links = 0;
    bool missing = false;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            // At the image's root ".." has nothing to remove and is dropped, which keeps the walk
            // from climbing out.
            if (!done.empty()) {
                done.pop_back();
            }
            continue;
        }
        done.push_back(part);
        if (missing) {
            continue;
        }
        // Links met earlier have already been replaced by their targets, so lstat has only the
        // last component left to examine.
        const std::string host = root + Join(done);
        struct stat info {};
        if (lstat(host.c_str(), &info) != 0) {
            if (mustExist) {
                return false;
            }
            missing = true;
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            // A plain file with components still to come fails, even when the next one is "." or
            // "..", as realpath does.
            if (!S_ISDIR(info.st_mode) && !pending.empty() && mustExist) {
                return false;
            }
            continue;
        }
        // The count covers the whole walk, not one component, so two links pointing at each other
        // also end here, at the 41st link.
        if (++links > MAX_LINKS) {
            return false;
        }
        char target[PATH_MAX];
        // readlink writes no terminator, hence the byte held back for it.
        ssize_t length = readlink(host.c_str(), target, sizeof(target) - 1);
        if (length < 0) {
            return false;
        }
        target[length] = '\0';
        // The link's own name gives way to its target, which is relative to the link's parent.
        // With /a/l leading to "../b" and "c" still pending, done is [a] and pending becomes [..,
        // b, c], which ends as /b/c.
        done.pop_back();
        if (target[0] == '/') {
            done.clear();
        }
        PushComponents(pending, target);
    }
    out = Join(done);
    // back() needs a non-empty path; both callers have checked for a leading "/" before coming
    // here.
    if (devicePath.back() == '/' && !done.empty()) {
        // As for the kernel, a trailing "/" asks for a directory: realpath
        // fails on anything else, and the OS call is handed the "/" to check.
        struct stat info {};
        if (!mustExist) {
            out += '/';
        } else if (stat((root + out).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return false;
        }
    }
    return true;
}

// The path as written, "." and ".." applied and repeated "/" dropped.
std::string Lexical(const std::string &devicePath)
{
    // Links are not consulted: "/a/../b" is "/b" even where a is a link to somewhere else.
    std::deque<std::string> pending;
    PushComponents(pending, devicePath);
    std::vector<std::string> done;
    for (const std::string &part : pending) {
        if (part == "..") {
            if (!done.empty()) {
                done.pop_back();
            }
        } else if (part != ".") {
            done.push_back(part);
        }
    }
    return Join(done);
}

// The overlay's file standing for devicePath, if there is one.
bool OverlayFile(const std::string &devicePath, std::string &lexical, std::string &host)
{
    const char *overlay = getenv("QUORVANTIS_OVERLAY");
    if (overlay == nullptr || *overlay == '\0' || devicePath.empty() || devicePath[0] != '/') {
        return false;
    }
    lexical = Lexical(devicePath);
    // lexical starts with "/" and holds no "..", so the two parts join without a separator and the
    // name stays below the overlay.
    host = WithoutTrailingSlashes(overlay) + lexical;
    struct stat info {};
    // lstat does not follow a link in the last place, so a link in the overlay does not count, and
    // neither does a directory; the image answers for those.
    return lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string MapInto(const std::string &root, const std::string &devicePath)
{
    // Relative paths, and every path when no root is set, are left for the host to interpret.
    if (!root.empty() && !devicePath.empty() && devicePath[0] == '/') {
        std::string resolved;
        if (ResolveInImage(root, devicePath, false, resolved)) {
            return root + resolved;
        }
        // A link loop: an empty path fails every call it is handed to, and
        // cannot reach outside the image.
        return {};
    }
    return devicePath;
}

} // namespace
#endif

std::string HostPath(const std::string &devicePath)
{
#ifdef QUORVANTIS_DEVICE_ROOT
    std::string lexical;
    std::string host;
    if (OverlayFile(devicePath, lexical, host)) {
        return host;
    }
    return MapInto(ImageRoot(), devicePath);
#else
    return devicePath;
#endif
}

std::string HostPathIn(const std::string &root, const std::string &devicePath)
{
#ifdef QUORVANTIS_DEVICE_ROOT
    return MapInto(WithoutTrailingSlashes(root), devicePath);
#else
    (void)root;
    return devicePath;
#endif
}

std::string HostEntryPath(const std::string &devicePath)
{
#ifdef QUORVANTIS_DEVICE_ROOT
    if (ImageRoot().empty() || devicePath.empty() || devicePath[0] != '/') {
        return devicePath;
    }
    const size_t end = devicePath.find_last_not_of('/');
    if (end == std::string::npos) {
        return HostPath(devicePath); // "/" itself
    }
    // For "/data/l/", end is 6 and start is 6: last is "l", the parent to map is "/data/", and
    // "l/" is appended as written.
    const size_t start = devicePath.rfind('/', end) + 1;
    const std::string last = devicePath.substr(start, end + 1 - start);
    if (last == "." || last == "..") {
        return HostPath(devicePath);
    }
    std::string parent = HostPath(devicePath.substr(0, start));
    if (parent.empty()) {
        return {};
    }
    // A mapped image directory already ends in "/"; a path taken from the overlay does not.
    if (parent.back() != '/') {
        parent += '/';
    }
    return parent + devicePath.substr(start);
#else
    return devicePath;
#endif
}

bool ResolveDevicePath(const std::string &devicePath, std::string &resolved)
{
#ifdef QUORVANTIS_DEVICE_ROOT
    std::string lexical;
    std::string host;
    if (OverlayFile(devicePath, lexical, host)) {
        // The device path is returned, not the host one. Handing it to HostPath finds the same
        // overlay file again, as ResolveBoundedPath relies on.
        resolved = lexical;
        return true;
    }
    const std::string root = ImageRoot();
    if (!root.empty() && !devicePath.empty() && devicePath[0] == '/') {
        return ResolveInImage(root, devicePath, true, resolved);
    }
#endif
    char buffer[PATH_MAX + 1] = {};
    if (realpath(devicePath.c_str(), buffer) == nullptr) {
        return false;
    }
    resolved = buffer;
    return true;
}

bool ResolveBoundedPath(const std::string &path, std::string &resolved, std::string &host)
{
    // The length is tested before any file system work, and again afterwards because links can
    // make the result longer than the input.
    if (path.size() > MAX_PATH_LENGTH || !ResolveDevicePath(path, resolved) || resolved.size() > MAX_PATH_LENGTH) {
        return false;
    }
    // path is not empty here, since resolving an empty one fails. The choice looks at path because
    // resolved is absolute in either case.
    host = path[0] == '/' ? HostPath(resolved) : resolved;
    return true;
}

} // namespace quorvantis
