// Wide file and stream sources. A file is read ahead in blocks of 32-bit
// units and repositioned at release; a stream without a position (a pipe,
// standard input) is read with fgetwc and pushed back with ungetwc.
#include "bounded/internal/scan_source.h"

#include <stdlib.h>

namespace quorvantis {
namespace bounded {

namespace {

// First read of a file source: remember where the scan started and take the
// buffer. False when the source cannot be buffered or has no buffer.
bool StartFileSource(ScanSource *source)
{
    source->origin = ftell(source->file);
    if (source->origin < 0) {
        // Pipes and terminals have no position to give the read-ahead back to.
        source->mode = SCAN_MODE_UNBUFFERED;
        return false;
    }
    source->base = static_cast<unsigned char *>(malloc(SCAN_BUFFER_SIZE_W));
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

// At file position 0, reads 2 bytes; a byte-order mark (FE FF or FF FE) is
// dropped (and counted as used), anything else stays at the start of the buffer.
size_t TestByteOrderMark(ScanSource *source)
{
    constexpr size_t markSize = 2;
    if (source->origin != 0) {
        return 0;
    }
    const unsigned char *bytes = source->base;
    size_t got = fread(source->base, 1, markSize, source->file);
    if (got == markSize && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        source->consumed += markSize;
        return 0;
    }
    return got;
}

int GetWideFromStream(FILE *file)
{
    wint_t wc = fgetwc(file);
    return wc == WEOF ? -1 : static_cast<int>(static_cast<uint32_t>(wc));
}

} // namespace

int SecGetCharFromFileW(ScanSource *source)
{
    if (!(source->mode & SCAN_MODE_FILE)) {
        return GetWideFromStream(source->file);
    }
    if (source->remaining < sizeof(wchar_t)) {
        size_t kept;
        if (source->base == nullptr) {
            if (!StartFileSource(source)) {
                return source->mode == SCAN_MODE_UNBUFFERED ? GetWideFromStream(source->file) : -1;
            }
            kept = TestByteOrderMark(source);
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

void SecUnGetCharToFileW(int ch, ScanSource *source)
{
    if (source->mode & SCAN_MODE_FILE) {
        if (source->cur != nullptr && source->cur > source->base) {
            source->cur -= sizeof(wchar_t);
            source->remaining += sizeof(wchar_t);
        }
        if (source->consumed != 0) {
            source->consumed -= sizeof(wchar_t);
        }
        return;
    }
    ungetwc(static_cast<wint_t>(static_cast<uint32_t>(ch)), source->file);
}

void SecReleaseSourceW(ScanSource *source)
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

} // namespace bounded
} // namespace quorvantis
