#ifndef QUORVANTIS_TOOLS_SCRATCH_H
#define QUORVANTIS_TOOLS_SCRATCH_H

#include <string>

// Files of the run kept outside the device image. These helpers make plain
// system calls only, so that the restart can use them before the C library's
// environment is set up.
namespace qvtool {

// A fresh directory under tmpDir, or when that is empty or unusable under
// /dev/shm, else /tmp; false with errno set. note says why tmpDir was not
// used, when it was given. The directory holds a file "lock", locked (flock)
// by a descriptor this process keeps open, without close-on-exec, for the
// life of the run. The directories there whose lock can be taken, of runs
// no longer alive, are removed with it.
bool MakeScratchDir(const std::string &tmpDir, std::string &dir, std::string &note);

bool WriteNewFile(const std::string &path, const std::string &contents);
bool ReadWholeFile(const std::string &path, std::string &contents);

// Removes dir and everything below it, by descriptor, following no link.
void RemoveTree(const std::string &dir);

} // namespace qvtool

#endif
