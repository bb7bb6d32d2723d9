#include "bounded/internal/scan_source.h"

#include <stdlib.h>

namespace quorvantis {
namespace bounded {

namespace {

// First read of a file source: remember where the scan started and take the
// buffer. False when the source cannot be buffered or has no buffer.
bool StartFileSource(ScanSource *source, size_t bufferSize)
{
    source->origin = ftell(source->file);
    if (source->origin < 0) {
        // Pipes and terminals have no position to give the read-ahead back to.
        source->mode = SCAN_MODE_UNBUFFERED;
        return false;
    }
    source->base = static_cast<unsigned char *>(malloc(bufferSize));
    return source->base != nullptr;
}

// Reads one block behind the kept bytes at base[0..kept) and makes them unread.
void FillBlock(ScanSource *source, size_t kept)
{
    size_t got = fread(source->base + kept, 1, SCAN_BLOCK_SIZE, source->file);
    source->remaining = kept + got;
    source->cur = source->base;
    source->base[source->remaining] = 0;
    source->mode |= SCAN_MODE_FILLED;
}

bool IsNarrowMark(const unsigned char *bytes)
{
    return bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

bool IsWideMark(const unsigned char *bytes)
{
    return (bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE);
}

// At file position 0, reads markSize bytes; a byte-order mark is dropped (and
// counted as used), anything else stays at the start of the buffer.
size_t TestByteOrderMark(ScanSource *source, size_t markSize, bool (*isMark)(const unsigned char *))
{
    if (source->origin != 0) {
        return 0;
    }
    size_t got = fread(source->base, 1, markSize, source->file);
    if (got == markSize && isMark(source->base)) {
        source->consumed += markSize;
        return 0;
    }
    return got;
}

} // namespace

int SecGetCharFromFile(ScanSource *source)
{
    if (source->mode & SCAN_MODE_FILE) {
        if (source->remaining == 0) {
            size_t kept = 0;
            if (source->base == nullptr) {
                if (!StartFileSource(source, SCAN_BUFFER_SIZE)) {
                    return source->mode == SCAN_MODE_UNBUFFERED ? fgetc(source->file) : -1;
                }
                kept = TestByteOrderMark(source, 3, IsNarrowMark);
            }
            FillBlock(source, kept);
            if (source->remaining == 0) {
                return -1;
            }
        }
        --source->remaining;
        ++source->consumed;
        return *source->cur++;
    }
    return fgetc(source->file);
}

int SecGetCharFromFileW(ScanSource *source)
{
    if (source->mode & SCAN_MODE_FILE) {
        if (source->remaining < sizeof(wchar_t)) {
            size_t kept;
            if (source->base == nullptr) {
                if (!StartFileSource(source, SCAN_BUFFER_SIZE_W)) {
                    if (source->mode != SCAN_MODE_UNBUFFERED) {
                        return -1;
                    }
                    wint_t wc = fgetwc(source->file);
                    return wc == WEOF ? -1 : static_cast<int>(static_cast<uint32_t>(wc));
                }
                kept = TestByteOrderMark(source, 2, IsWideMark);
            } else {
                // A partial unit left at the end of the block moves to the front.
                kept = source->remaining;
                memmove(source->base, source->cur, kept);
            }
            FillBlock(source, kept);
            if (source->remaining < sizeof(wchar_t)) {
                return -1;
            }
        }
        const uint32_t bits = SecTakeWideUnit(source);
        if (bits == UINT32_MAX) {
            return -1;
        }
        source->consumed += sizeof(wchar_t);
        return static_cast<int>(bits);
    }
    wint_t wc = fgetwc(source->file);
    return wc == WEOF ? -1 : static_cast<int>(static_cast<uint32_t>(wc));
}

void SecUnGetCharToFile(int ch, ScanSource *source, size_t unit)
{
    if (source->mode & SCAN_MODE_FILE) {
        if (source->cur != nullptr && source->cur > source->base) {
            source->cur -= unit;
            source->remaining += unit;
        }
        if (source->consumed != 0) {
            source->consumed -= unit;
        }
        return;
    }
    if (unit == 1) {
        ungetc(ch, source->file);
    } else {
        ungetwc(static_cast<wint_t>(static_cast<uint32_t>(ch)), source->file);
    }
}

void SecReleaseSource(ScanSource *source)
{
    if (!(source->mode & SCAN_MODE_FILE) || source->base == nullptr) {
        return;
    }
    if (source->remaining != 0 || !feof(source->file)) {
        // One absolute seek to where the scan stopped using bytes: the same
        // place as the origin plus what was used. Failures are not reported:
        // the scan's results stand either way.
        (void)fseek(source->file, source->origin + static_cast<long>(source->consumed), SEEK_SET);
    }
    free(source->base);
    source->base = nullptr;
}

void SecReleaseSourceW(ScanSource *source)
{
    SecReleaseSource(source);
}

} // namespace bounded
} // namespace quorvantis
