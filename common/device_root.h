#ifndef QUORVANTIS_COMMON_DEVICE_ROOT_H
#define QUORVANTIS_COMMON_DEVICE_ROOT_H

#include <cstddef>
#include <string>

// A host build can run against a device image kept in a directory named by
// QUORVANTIS_ROOT. Every absolute path the library hands to the operating
// system goes through this mapping; callers keep seeing device paths. Device
// builds compile the mapping out.
//
// The image is walked as the kernel walks a path, with the image as "/":
// every component that exists is looked at with lstat, whatever came before
// it; links resolve inside the image, absolute ones against its root; ".."
// goes to the parent of what the walk has reached and never above the root.
// Nothing is collapsed by the text alone: once a component is missing, or is
// not a directory while more follow, the rest of the path is handed on as
// written, so the OS fails on that component (ENOENT, ENOTDIR) exactly as the
// device does, and a later ".." never climbs back into real directories.
//
// QUORVANTIS_OVERLAY may name a directory of files that stand, for reading
// only, in front of the same device paths of the image (its
// /proc/device-tree/x is the overlay's proc/device-tree/x), so that one node
// can differ without a copy of the image. Only regular files count, matched
// by the path as written; a "." or ".." in it applies to the image's
// directories, as the walk above does. Writers never see the overlay.
namespace quorvantis {

// The read form: the path to open for reading a device path, the overlay's
// file first. Empty when the image's links loop, so that the call fails.
std::string HostPath(const std::string &devicePath);

// The write form: as HostPath, in the image only, the overlay never. For
// whatever creates, replaces or removes a file of the image.
std::string HostWritePath(const std::string &devicePath);

// The write form for the image at root instead of the one the environment
// names: for callers that run before the environment can be read.
std::string HostPathIn(const std::string &root, const std::string &devicePath);

// The host path of a directory entry itself, in the image only, for the calls
// that act on an entry rather than on what it leads to (lstat, unlink, rmdir,
// mkdir): the parent is mapped as by HostWritePath and the last component
// kept as written, so a link in the image is not followed to its target. A
// trailing "/" stays for the OS to apply its own rules; "." or ".." as the
// last component is mapped as by HostWritePath. Empty when the parent's links
// loop.
std::string HostEntryPath(const std::string &devicePath);

// realpath() in device terms: the resolved device path of an existing file,
// an overlay's file included. Fails like realpath, errno set (ENOENT,
// ENOTDIR, ELOOP), when a component is missing, one that is not a directory
// has more after it, or links loop.
bool ResolveDevicePath(const std::string &devicePath, std::string &resolved);

// Longest path the library's file checks and kernel nodes accept, resolved or not.
constexpr size_t MAX_PATH_LENGTH = 4096;

// ResolveDevicePath for a path of at most MAX_PATH_LENGTH characters whose
// resolution fits too, with the host path to open it for reading. A relative
// name is resolved against the host's working directory and is a host path
// already.
bool ResolveBoundedPath(const std::string &path, std::string &resolved, std::string &host);

} // namespace quorvantis

#endif
