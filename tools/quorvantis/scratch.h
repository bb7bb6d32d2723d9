#ifndef QUORVANTIS_TOOLS_SCRATCH_H
#define QUORVANTIS_TOOLS_SCRATCH_H

#include <string>

// Files of the run kept outside the device image. These helpers make plain
// system calls only, so that the restart can use them before the C library's
// environment is set up.
namespace qvtool {

// A fresh directory under tmpDir, or when that is empty under /dev/shm, else
// /tmp; false with errno set. Its name carries the process id, and the
// directories there of runs no longer alive are removed with it.
bool MakeScratchDir(const std::string &tmpDir, std::string &dir);

// Copies the file from to the new file to. False with errno set; ENOENT when
// from does not exist, in which case nothing is made.
bool CopyFile(const std::string &from, const std::string &to);

bool WriteNewFile(const std::string &path, const std::string &contents);
bool ReadWholeFile(const std::string &path, std::string &contents);

// Removes dir and everything below it, following no link.
void RemoveTree(const std::string &dir);

} // namespace qvtool

#endif
