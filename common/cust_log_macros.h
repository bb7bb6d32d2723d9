#ifndef QUORVANTIS_COMMON_CUST_LOG_MACROS_H
#define QUORVANTIS_COMMON_CUST_LOG_MACROS_H

#include <string>

#include "common/cust_log.h"

// The logging entries of the library's own sources, never installed: they
// stamp each message with this library's module identifier and the offset of
// its format in this library's _hilog_ section.
namespace quorvantis {

enum LogLevel : int { LOG_LEVEL_INFO = 4, LOG_LEVEL_WARN = 5, LOG_LEVEL_ERROR = 6 };
constexpr int LOG_TYPE_CORE = 3;
constexpr unsigned int LOG_DOMAIN = 0xD002562;
constexpr const char *LOG_TAG = "Quorvantis";

// "int KnodeReader::Read(T &) [T = unsigned int[4]]" -> "KnodeReader::Read".
std::string FunctionName(const std::string &prettySignature);
// First 32-bit word of this library's GNU build ID (0 when it has none).
unsigned int LogModuleId();
// Offset of a format string from the start of the _hilog_ section.
unsigned int LogFormatOffset(const char *format);

} // namespace quorvantis

extern "C" int HiLogPrintDictNew(int type, int level, unsigned int domain, const char *tag,
                                 unsigned int moduleId, unsigned int formatOffset, const char *fmt, ...);

// Every format is a constant of its own in the _hilog_ section, prefixed with
// the emitting function's name and line. g++ puts the local static of an inline
// function in a section group and then refuses to mix it with plain ones in one
// translation unit: log from out-of-line functions. In a template instance g++
// ignores the section and emits .rodata.<mangled name>; cmake/hilog.ld gathers
// those into _hilog_ when the library links, and the hilog_section test checks
// that every format of the library lies there.
#define CUST_LOG_AT(level, fmt, ...)                                                                    \
    do {                                                                                                \
        __attribute__((section("_hilog_"))) static const char hilogFmt[] = "%{public}s:%{public}d: " fmt; \
        HiLogPrintDictNew(::quorvantis::LOG_TYPE_CORE, (level), ::quorvantis::LOG_DOMAIN,              \
                          ::quorvantis::LOG_TAG, ::quorvantis::LogModuleId(),                           \
                          ::quorvantis::LogFormatOffset(hilogFmt), hilogFmt,                            \
                          ::quorvantis::FunctionName(__PRETTY_FUNCTION__).c_str(), __LINE__,            \
                          ##__VA_ARGS__);                                                               \
    } while (0)

#define CUST_LOG_INFO(fmt, ...) CUST_LOG_AT(::quorvantis::LOG_LEVEL_INFO, fmt, ##__VA_ARGS__)
#define CUST_LOG_WARN(fmt, ...) CUST_LOG_AT(::quorvantis::LOG_LEVEL_WARN, fmt, ##__VA_ARGS__)
#define CUST_LOG_ERROR(fmt, ...) CUST_LOG_AT(::quorvantis::LOG_LEVEL_ERROR, fmt, ##__VA_ARGS__)

// Info message emitted only while debugging is on; the switch is tested before
// any argument or the function name is built.
#define CUST_LOG_DEBUG(fmt, ...)                         \
    do {                                                 \
        if (CustLog::GetDebug()) {                       \
            CUST_LOG_INFO(fmt, ##__VA_ARGS__);           \
        }                                                \
    } while (0)

#endif
