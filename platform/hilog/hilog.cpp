/*
 * Formats a log message into one line and appends it to the sink named by the environment. The
 * sink is looked up on every call, before any formatting, so dropped messages cost little.
 * Otherwise the privacy markers are removed, the text is formatted in two passes, and prefix and
 * text are joined into a single string for one WriteAll call. No state is kept between calls, and
 * a file sink is opened and closed for each line.
 */
#include "hilog.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "shared/write_all.h"

namespace {

// "%{public}s" -> "%s": the host shows every argument.
std::string StripPrivacyMarkers(const char *fmt)
{
    std::string out;
    for (const char *p = fmt; *p != '\0'; ++p) {
        out += *p;
        // The '%' is already copied, so moving p to the closing brace drops just the marker.
        // Without a closing brace p stays put and the text is copied unchanged.
        if (*p == '%' && p[1] == '{') {
            const char *close = p + 2;
            while (*close != '\0' && *close != '}') {
                ++close;
            }
            if (*close == '}') {
                p = close;
            }
        } else if (*p == '%' && p[1] == '%') {
            // Both signs of "%%" are taken together; otherwise the second one in "%%{public}"
            // would be mistaken for the start of a marker.
            out += *++p;
        }
    }
    return out;
}

char LevelLetter(int level)
{
    switch (level) {
        case 3: return 'D';
        case 4: return 'I';
        case 5: return 'W';
        case 6: return 'E';
        case 7: return 'F';
        default: return '?';
    }
}

std::string TimeStamp()
{
    timeval now {};
    gettimeofday(&now, nullptr);
    tm local {};
    localtime_r(&now.tv_sec, &local);
    char text[40];
    size_t used = strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    // Microseconds are cut, not rounded, to three padded digits: 5999 becomes ".005".
    snprintf(text + used, sizeof(text) - used, ".%03ld", static_cast<long>(now.tv_usec / 1000));
    return text;
}

} // namespace

int HiLogPrintDictNew(int /*type*/, int level, unsigned int domain, const char *tag,
                      unsigned int /*moduleId*/, unsigned int /*formatOffset*/, const char *fmt, ...)
{
    if (fmt == nullptr) {
        return -1;
    }
    // Like the device's log service, the stand-in never writes into the
    // process's own standard error unless asked to.
    const char *sink = getenv("QUORVANTIS_LOG");
    if (sink == nullptr || *sink == '\0') {
        return 0;
    }
    const std::string format = StripPrivacyMarkers(fmt);
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The measuring pass uses up args, so the second pass needs its own copy, made beforehand.
    va_copy(again, args);
    int needed = vsnprintf(nullptr, 0, format.c_str(), args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        return -1;
    }
    // One extra byte holds the terminator that vsnprintf writes; the later resize removes it.
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    vsnprintf(&text[0], text.size(), format.c_str(), again);
    va_end(again);
    text.resize(static_cast<size_t>(needed));
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }

    char head[64];
    snprintf(head, sizeof(head), " %d %c 0x%X ", static_cast<int>(getpid()), LevelLetter(level), domain);
    const std::string line = TimeStamp() + head + (tag != nullptr ? tag : "") + ": " + text + "\n";

    if (strcmp(sink, "stderr") == 0) {
        qvplatform::WriteAll(STDERR_FILENO, line);
        return static_cast<int>(line.size());
    }
    // One write per line on an O_APPEND descriptor keeps lines whole across processes.
    int fd = open(sink, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -1;
    }
    qvplatform::WriteAll(fd, line);
    close(fd);
    return static_cast<int>(line.size());
}
