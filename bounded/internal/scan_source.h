/*
 * Input sources of the formatted-input engines: a string in memory, a file, or
 * a stream without a position (a pipe, standard input).
 *
 * The engines use three operations only:
 *   SecGetChar / SecGetCharW   next character, or -1 at end of input;
 *   SecUnGetChar / SecUnGetCharW  push back the character just read;
 *   SecReleaseSource / SecReleaseSourceW  once, when the engine call ends.
 *
 * Pushback guarantee: exactly one character, the one returned by the most
 * recent read, can be pushed back before the next read; -1 is never pushed
 * back. After a push back the next read returns that character again.
 *
 * Narrow file and stream sources read through the stream's own buffer
 * (getc_unlocked, with the stream locked from the first read to the release)
 * and give a pushed-back character to ungetc, which guarantees exactly the one
 * character the engine ever pushes back. The file is therefore where the scan
 * stopped after every call, with no seek. The exception is a file that starts
 * with 0xEF but not with a whole byte-order mark: up to 3 bytes are held in
 * the source, and when the scan stops before using them all the release seeks
 * back to the first unused one.
 *
 * A wide file source reads ahead in blocks and, at release, repositions the
 * file so that the next read on it starts with the first byte the scan did
 * not use: a pushed-back wide character is 4 bytes, more than ungetc
 * guarantees.
 */
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_SOURCE_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_SOURCE_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

// Built on the caller's stack for one call; zero apart from what a builder sets.
// At global scope: the exported engines take it (opaque in the public header).
struct ScanSource {
    int mode;
    unsigned char *base;      // read-ahead buffer of a wide file source
    const unsigned char *cur; // next unread byte (string, position in base, or in held)
    size_t remaining;         // unread bytes from cur on (4 per wide character)
    FILE *file;
    size_t consumed; // wide file: bytes delivered from the read-ahead buffer and not pushed back
    long origin;     // wide file: file position at the first read
    unsigned char held[3]; // narrow file: bytes of a byte-order-mark test that are not a mark
};

namespace quorvantis {
namespace bounded {

using ::ScanSource;

enum ScanMode : int {
    SCAN_MODE_STRING = 1,
    SCAN_MODE_FILE = 2,
    SCAN_MODE_UNBUFFERED = 4,
    SCAN_MODE_FILLED = 8, // added to SCAN_MODE_FILE once the read-ahead buffer was filled
    SCAN_MODE_LOCKED = 16, // added once a narrow source has locked its stream
};

// Wide read-ahead: up to 2 bytes kept from the byte-order-mark test, or up to
// 3 left over from the previous block, one block and a terminating zero.
constexpr size_t SCAN_BLOCK_SIZE = 1024;
constexpr size_t SCAN_BUFFER_SIZE_W = SCAN_BLOCK_SIZE + 5 + 1;

inline ScanSource SecMakeStringSource(const void *data, size_t bytes)
{
    ScanSource source{};
    source.mode = SCAN_MODE_STRING;
    source.cur = static_cast<const unsigned char *>(data);
    source.remaining = bytes;
    return source;
}

inline ScanSource SecMakeFileSource(FILE *file)
{
    ScanSource source{};
    source.mode = SCAN_MODE_FILE;
    source.file = file;
    return source;
}

inline ScanSource SecMakeUnbufferedSource(FILE *file)
{
    ScanSource source{};
    source.mode = SCAN_MODE_UNBUFFERED;
    source.file = file;
    return source;
}

// The slow halves: file and stream reads, out of line.
int SecGetCharFromFile(ScanSource *source);
int SecGetCharFromFileW(ScanSource *source);
void SecUnGetCharToFile(int ch, ScanSource *source);
void SecUnGetCharToFileW(int ch, ScanSource *source);
void SecReleaseSource(ScanSource *source);
void SecReleaseSourceW(ScanSource *source);

// Next byte (0 to 255) or -1. counter counts the characters the call consumed;
// an end-of-input read consumes nothing, so it is not counted.
inline int SecGetChar(ScanSource *source, int *counter)
{
    int ch;
    if (source->mode == SCAN_MODE_STRING) {
        if (source->remaining == 0) {
            return -1;
        }
        ch = *source->cur++;
        --source->remaining;
    } else {
        ch = SecGetCharFromFile(source);
        if (ch == -1) {
            return -1;
        }
    }
    ++*counter;
    return ch;
}

// Takes the 32-bit unit at cur, which the caller has made sure is there
// (it may be unaligned).
inline uint32_t SecTakeWideUnit(ScanSource *source)
{
    wchar_t unit;
    memcpy(&unit, source->cur, sizeof(unit));
    source->cur += sizeof(unit);
    source->remaining -= sizeof(unit);
    return static_cast<uint32_t>(unit);
}

// Next 32-bit character (returned as its int bit pattern) or -1.
inline int SecGetCharW(ScanSource *source, int *counter)
{
    int ch;
    if (source->mode == SCAN_MODE_STRING) {
        if (source->remaining < sizeof(wchar_t)) {
            return -1;
        }
        ch = static_cast<int>(SecTakeWideUnit(source));
        if (ch == -1) {
            return -1; // an all-ones unit reads as the end, as in a file
        }
    } else {
        ch = SecGetCharFromFileW(source);
        if (ch == -1) {
            return -1;
        }
    }
    ++*counter;
    return ch;
}

// Pushes back ch, the character just read; counter goes down again.
inline void SecUnGetChar(int ch, ScanSource *source, int *counter)
{
    --*counter;
    if (source->mode == SCAN_MODE_STRING) {
        --source->cur;
        ++source->remaining;
    } else {
        SecUnGetCharToFile(ch, source);
    }
}

inline void SecUnGetCharW(int ch, ScanSource *source, int *counter)
{
    --*counter;
    if (source->mode == SCAN_MODE_STRING) {
        source->cur -= sizeof(wchar_t);
        source->remaining += sizeof(wchar_t);
    } else {
        SecUnGetCharToFileW(ch, source);
    }
}

} // namespace bounded
} // namespace quorvantis

#endif
