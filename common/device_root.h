#ifndef QUORVANTIS_COMMON_DEVICE_ROOT_H
#define QUORVANTIS_COMMON_DEVICE_ROOT_H

#include <cstddef>
#include <string>

// A host build can run against a device image kept in a directory named by
// QUORVANTIS_ROOT. Every absolute path the library hands to the operating
// system goes through HostPath; callers keep seeing device paths. Symbolic
// links inside the image resolve inside it, absolute ones against the image's
// root, and ".." never climbs above it. Device builds compile the mapping out.
//
// QUORVANTIS_OVERLAY may name a directory of files that stand, for reading, in
// front of the same device paths of the image (its /proc/device-tree/x is the
// overlay's proc/device-tree/x), so that one node can differ without a copy
// of the image. Only regular files count, matched by the path as written.
namespace quorvantis {

// The path to hand to the operating system for a device path; empty when
// the image's links loop, so that the call fails.
std::string HostPath(const std::string &devicePath);

// HostPath for the image at root instead of the one the environment names,
// with no overlay: for callers that run before the environment can be read.
std::string HostPathIn(const std::string &root, const std::string &devicePath);

// The host path of a directory entry itself, for the calls that act on an
// entry rather than on what it leads to (lstat, unlink, rmdir, mkdir): the
// parent is mapped as by HostPath and the last component kept as written, so
// a link in the image is not followed to its target. A trailing "/" stays
// for the OS to apply its own rules; "." or ".." as the last component is
// mapped as by HostPath. Empty when the parent's links loop.
std::string HostEntryPath(const std::string &devicePath);

// realpath() in device terms: the resolved device path of an existing file.
// Fails, like realpath, when a component is missing or links loop.
bool ResolveDevicePath(const std::string &devicePath, std::string &resolved);

// Longest path the library's file checks and kernel nodes accept, resolved or not.
constexpr size_t MAX_PATH_LENGTH = 4096;

// ResolveDevicePath for a path of at most MAX_PATH_LENGTH characters whose
// resolution fits too, with the host path to open for it. A relative name is
// resolved against the host's working directory and is a host path already.
bool ResolveBoundedPath(const std::string &path, std::string &resolved, std::string &host);

} // namespace quorvantis

#endif
