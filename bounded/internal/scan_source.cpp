// Narrow file and stream sources: characters come through the stream's own
// buffer, under the stream's lock for the whole call.
#include "bounded/internal/scan_source.h"

namespace quorvantis {
namespace bounded {

namespace {

constexpr int BOM_FIRST = 0xEF;
constexpr size_t BOM_SIZE = 3;

// The first byte of a file source was 0xEF. At file position 0 the two after
// it decide: a whole mark is dropped (counted as used); otherwise the bytes
// read are held in the source and delivered first. Returns the first
// character of the scan.
int TestByteOrderMark(ScanSource *source)
{
    FILE *file = source->file;
    if (ftell(file) != 1) {
        return BOM_FIRST; // not at the start, or a stream without a position
    }
    static const unsigned char mark[BOM_SIZE] = {0xEF, 0xBB, 0xBF};
    size_t got = 1;
    while (got < BOM_SIZE) {
        int ch = getc_unlocked(file);
        if (ch == EOF) {
            break;
        }
        source->held[got++] = static_cast<unsigned char>(ch);
        if (ch != mark[got - 1]) {
            break;
        }
    }
    if (got == BOM_SIZE && source->held[1] == mark[1] && source->held[2] == mark[2]) {
        return getc_unlocked(file);
    }
    source->held[0] = BOM_FIRST;
    source->cur = source->held + 1;
    source->remaining = got - 1;
    return BOM_FIRST;
}

} // namespace

int SecGetCharFromFile(ScanSource *source)
{
    if (source->mode & SCAN_MODE_LOCKED) {
        if (source->cur != nullptr) {
            if (source->remaining != 0) {
                --source->remaining;
                return *source->cur++;
            }
            source->cur = nullptr; // the held bytes are used up
        }
        return getc_unlocked(source->file);
    }
    flockfile(source->file);
    source->mode |= SCAN_MODE_LOCKED;
    int ch = getc_unlocked(source->file);
    if (ch == BOM_FIRST && (source->mode & SCAN_MODE_FILE)) {
        ch = TestByteOrderMark(source);
    }
    return ch;
}

void SecUnGetCharToFile(int ch, ScanSource *source)
{
    if (source->cur != nullptr) {
        // The character came from the held bytes.
        --source->cur;
        ++source->remaining;
        return;
    }
    ungetc(ch, source->file);
}

void SecReleaseSource(ScanSource *source)
{
    if (!(source->mode & SCAN_MODE_LOCKED)) {
        return;
    }
    if (source->cur != nullptr && source->remaining != 0) {
        // Held bytes the scan did not use: they start at position 0. A
        // failure is not reported: the scan's results stand either way.
        (void)fseek(source->file, static_cast<long>(source->cur - source->held), SEEK_SET);
    }
    source->cur = nullptr;
    source->remaining = 0;
    source->mode &= ~SCAN_MODE_LOCKED;
    funlockfile(source->file);
}

} // namespace bounded
} // namespace quorvantis
