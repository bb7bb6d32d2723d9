/*
 * Runs a child program and gathers its exit status and both output streams. RunProgram forks with
 * one pipe per stream, drains both through Collect until they end, and only then reaps the child.
 * If a pipe or the fork fails, the status stays at -1.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace qvtest {
namespace {

// Reads both pipes together, so that neither fills while the other is read.
void Collect(int outFd, int errFd, std::string &out, std::string &err)
{
    pollfd fds[] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string *sinks[] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll skips negative descriptors, so a finished or failed pipe drops out while
                // the other is still read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

std::vector<char *> ExecArray(const std::vector<std::string> &strings)
{
    std::vector<char *> array;
    for (const std::string &text : strings) {
        array.push_back(const_cast<char *>(text.c_str()));
    }
    array.push_back(nullptr);
    return array;
}

ProgramResult RunProgram(const std::vector<std::string> &argv)
{
    ProgramResult result;
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the pipe ends out of the new program; the copies made by dup2 lack the
    // flag and stay open.
    if (argv.empty() || pipe2(outPipe, O_CLOEXEC) != 0) {
        return result;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    std::vector<char *> args = ExecArray(argv);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        execvp(args[0], args.data());
        // Reached only when execvp fails; _exit avoids running the parent's exit handlers in the
        // child.
        _exit(127);
    }
    // Without this the parent itself would hold the write ends open, and Collect would never see
    // end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid > 0) {
        Collect(outPipe[0], errPipe[0], result.out, result.err);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (pid > 0 && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    return result;
}

} // namespace qvtest
