/*
 * Points descriptor 2 at a temporary file while a callback runs, which catches stdio output and
 * direct writes alike.
 */
#include "tests/support/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/temp_dir.h"

namespace qvtest {

std::string StderrOf(const std::function<void()> &body)
{
    TempDir dir;
    const std::string file = dir.path() + "/stderr";
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (saved < 0 || fd < 0 || dup2(fd, STDERR_FILENO) < 0) {
        return "stderr_capture: cannot redirect standard error";
    }
    close(fd);
    body();
    // Text still buffered must reach the file before the descriptor is switched back.
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    return ReadFileText(file);
}

} // namespace qvtest
