#include "common/device_root.h"

#include <cerrno>
#include <climits>
#include <cstddef>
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

std::vector<std::string> Components(const std::string &path)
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
    return parts;
}

std::string Join(const std::vector<std::string> &parts, size_t from = 0)
{
    if (from >= parts.size()) {
        return "/";
    }
    std::string path;
    for (size_t i = from; i < parts.size(); ++i) {
        path += "/" + parts[i];
    }
    return path;
}

bool IsDotComponent(const std::string &part)
{
    return part == "." || part == "..";
}

// Walks an absolute device path inside root as if root were "/" (see the
// header). Returns 0 with the device path reached in out, or the errno the
// walk ends in. When mustExist is false, the walk stops at the first missing
// component, or at a non-directory with more after it, and out keeps the
// rest as written for the OS to fail on; only a link loop fails then.
int WalkInImage(const std::string &root, const std::string &devicePath, bool mustExist, std::string &out)
{
    const std::vector<std::string> parts = Components(devicePath);
    std::deque<std::string> pending(parts.begin(), parts.end());
    std::vector<std::string> done;
    int links = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        // What the walk has reached is a directory here: "." stays in it and
        // ".." goes to its real parent, since every link on the way was
        // resolved before.
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (!done.empty()) {
                done.pop_back();
            }
            continue;
        }
        done.push_back(std::move(part));
        const std::string host = root + Join(done);
        struct stat info {};
        const bool exists = lstat(host.c_str(), &info) == 0;
        if (exists && S_ISLNK(info.st_mode)) {
            if (++links > MAX_LINKS) {
                return ELOOP;
            }
            char target[PATH_MAX];
            const ssize_t length = readlink(host.c_str(), target, sizeof(target) - 1);
            if (length < 0) {
                return errno;
            }
            target[length] = '\0';
            done.pop_back();
            if (target[0] == '/') {
                done.clear();
            }
            const std::vector<std::string> targetParts = Components(target);
            pending.insert(pending.begin(), targetParts.begin(), targetParts.end());
            continue;
        }
        if (exists && (S_ISDIR(info.st_mode) || pending.empty())) {
            continue;
        }
        const int error = exists ? ENOTDIR : errno;
        if (mustExist) {
            return error;
        }
        // The OS meets this component first and fails there, as the device
        // does; what follows it is never looked at.
        done.insert(done.end(), pending.begin(), pending.end());
        pending.clear();
        out = Join(done);
        if (devicePath.back() == '/') {
            out += '/';
        }
        return 0;
    }
    out = Join(done);
    if (devicePath.back() == '/' && !done.empty()) {
        // As for the kernel, a trailing "/" asks for a directory: realpath
        // fails on anything else, and the OS call is handed the "/" to check.
        struct stat info {};
        if (!mustExist) {
            out += '/';
        } else if (stat((root + out).c_str(), &info) != 0) {
            return errno;
        } else if (!S_ISDIR(info.st_mode)) {
            return ENOTDIR;
        }
    }
    return 0;
}

// realpath of an absolute device path in the image at root, or on the host
// itself when no image is named. False with errno set.
bool ResolveExisting(const std::string &root, const std::string &devicePath, std::string &resolved)
{
    if (!root.empty()) {
        const int error = WalkInImage(root, devicePath, true, resolved);
        if (error != 0) {
            errno = error;
        }
        return error == 0;
    }
    char buffer[PATH_MAX + 1] = {};
    if (realpath(devicePath.c_str(), buffer) == nullptr) {
        return false;
    }
    resolved = buffer;
    return true;
}

// The overlay's file standing for devicePath, if there is one, with the
// device path it stands for. Up to its last "." or "..", the path is the
// image's, resolved as the device resolves it; the names after that are
// matched as written.
bool OverlayFile(const std::string &devicePath, std::string &key, std::string &host)
{
    const char *overlay = getenv("QUORVANTIS_OVERLAY");
    // A trailing "/" asks for a directory, which no overlay file is.
    if (overlay == nullptr || *overlay == '\0' || devicePath.empty() || devicePath[0] != '/' ||
        devicePath.back() == '/') {
        return false;
    }
    const std::vector<std::string> parts = Components(devicePath);
    size_t tail = parts.size();
    while (tail > 0 && !IsDotComponent(parts[tail - 1])) {
        --tail;
    }
    if (tail == parts.size()) {
        return false; // it ends in "." or "..": a directory
    }
    // A lookup of the overlay changes no errno of the caller's.
    const int saved = errno;
    if (tail == 0) {
        key = Join(parts);
    } else {
        std::string head;
        const std::vector<std::string> headParts(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(tail));
        if (!ResolveExisting(ImageRoot(), Join(headParts), head)) {
            errno = saved;
            return false;
        }
        key = (head == "/" ? "" : head) + Join(parts, tail);
    }
    host = WithoutTrailingSlashes(overlay) + key;
    struct stat info {};
    const bool found = lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    errno = saved;
    return found;
}

std::string MapInto(const std::string &root, const std::string &devicePath)
{
    if (!root.empty() && !devicePath.empty() && devicePath[0] == '/') {
        std::string resolved;
        const int saved = errno;
        const int error = WalkInImage(root, devicePath, false, resolved);
        errno = saved;
        if (error == 0) {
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
    std::string key;
    std::string host;
    if (OverlayFile(devicePath, key, host)) {
        return host;
    }
    return MapInto(ImageRoot(), devicePath);
#else
    return devicePath;
#endif
}

std::string HostWritePath(const std::string &devicePath)
{
#ifdef QUORVANTIS_DEVICE_ROOT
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
        return HostWritePath(devicePath); // "/" itself
    }
    const size_t start = devicePath.rfind('/', end) + 1;
    const std::string last = devicePath.substr(start, end + 1 - start);
    if (IsDotComponent(last)) {
        return HostWritePath(devicePath);
    }
    std::string parent = HostWritePath(devicePath.substr(0, start));
    if (parent.empty()) {
        return {};
    }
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
    std::string key;
    std::string host;
    if (OverlayFile(devicePath, key, host)) {
        resolved = key;
        return true;
    }
    if (!devicePath.empty() && devicePath[0] == '/') {
        return ResolveExisting(ImageRoot(), devicePath, resolved);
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
