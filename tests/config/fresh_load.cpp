/*
 * Runs a callback in a forked child and carries the string it returns back to the parent through a
 * pipe. The parent reads to end of file before it reaps the child, so long output cannot leave
 * both sides waiting.
 */
#include "tests/config/fresh_load.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace qvtest {

FreshLoadResult InFreshLoad(const std::function<std::string(void *library)> &body, unsigned watchdogSeconds)
{
    FreshLoadResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (watchdogSeconds != 0) {
            alarm(watchdogSeconds);
        }
        void *library = dlopen(QUORVANTIS_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            _exit(3);
        }
        const std::string output = body(library);
        size_t written = 0;
        while (written < output.size()) {
            const ssize_t n = write(fds[1], output.data() + written, output.size() - written);
            if (n <= 0) {
                _exit(4);
            }
            written += static_cast<size_t>(n);
        }
        _exit(dlclose(library) == 0 ? 0 : 5);
    }
    // While the parent held its own write end, read would never return 0. After a failed fork this
    // close leaves no writer, so the loop ends at once and exitedCleanly stays false.
    close(fds[1]);
    char chunk[512];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof(chunk))) != 0;) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            break;
        }
        result.output.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        result.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return result;
}

} // namespace qvtest
