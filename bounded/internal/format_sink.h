// The one owner of the destination's capacity. Converters hand it text and
// padding; it stores what fits and reports the first character that does not.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_SINK_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_SINK_H

#include <cstddef>
#include <cstring>
#include <cwchar>

#include "bounded/internal/format_entry.h"

namespace quorvantis::bounded {

// Runs at least this long are copied as one block.
inline constexpr size_t kBlockCopyMin = 12;

template <class Char>
class FormatSink {
public:
    // size counts the terminator and is at least 1.
    FormatSink(Char *dst, int size) : dst_(dst), size_(static_cast<size_t>(size)) {}

    // Each writer returns false once a character did not fit; the caller then
    // stops and returns Truncate(). What fitted has been stored.
    bool Put(Char c)
    {
        if (used_ == size_) {
            return false;
        }
        dst_[used_++] = c;
        return true;
    }

    bool Write(const Char *text, size_t length)
    {
        const size_t room = size_ - used_;
        const size_t take = length < room ? length : room;
        CopyChars(dst_ + used_, text, take);
        used_ += take;
        return take == length;
    }

    bool Pad(Char c, size_t count)
    {
        const size_t room = size_ - used_;
        const size_t take = count < room ? count : room;
        if constexpr (sizeof(Char) == 1) {
            FillBytes(reinterpret_cast<unsigned char *>(dst_ + used_), static_cast<unsigned char>(c), take);
        } else {
            wmemset(dst_ + used_, c, take);
        }
        used_ += take;
        return take == count;
    }

    // The count so far; never above size - 1 once Finish succeeds.
    int Written() const { return static_cast<int>(used_); }

    // End of the format: terminate, or report that the terminator has no room.
    int Finish()
    {
        if (used_ == size_) {
            return Truncate();
        }
        dst_[used_] = Char(0);
        return static_cast<int>(used_);
    }

    int Truncate()
    {
        dst_[size_ - 1] = Char(0);
        return kFormatTruncated;
    }

    int Fail()
    {
        dst_[0] = Char(0);
        return kFormatError;
    }

private:
    // Short runs as a ladder of fixed-size moves: rung k serves [k, 2k)
    // bytes with two moves that may overlap, one from each end, so both stay
    // inside the run. Below the block size a run is under 12 characters,
    // that is under 48 bytes, so the 32-byte rung is the top one needed.
    template <size_t kBytes>
    static void MoveBothEnds(unsigned char *dst, const unsigned char *src, size_t bytes)
    {
        memcpy(dst, src, kBytes);
        memcpy(dst + bytes - kBytes, src + bytes - kBytes, kBytes);
    }

    // Up to 16 bytes of padding from a 16-byte block, as one or two moves
    // from the ends (in bounds as in CopyChars); more with memset.
    static void FillBytes(unsigned char *dst, unsigned char c, size_t n)
    {
        if (n > 16) {
            memset(dst, c, n);
            return;
        }
        unsigned char block[16];
        memset(block, c, sizeof block);  // a constant size: a few register stores
        if (n >= 8) {
            MoveBothEnds<8>(dst, block, n);
        } else if (n >= 4) {
            MoveBothEnds<4>(dst, block, n);
        } else {
            for (size_t i = 0; i < n; ++i) {
                dst[i] = c;
            }
        }
    }

    static void CopyChars(Char *dst, const Char *src, size_t n)
    {
        const size_t bytes = n * sizeof(Char);
        auto *d = reinterpret_cast<unsigned char *>(dst);
        const auto *s = reinterpret_cast<const unsigned char *>(src);
        if (n >= kBlockCopyMin) {
            memcpy(d, s, bytes);
        } else if (bytes >= 32) {
            MoveBothEnds<32>(d, s, bytes);
        } else if (bytes >= 16) {
            MoveBothEnds<16>(d, s, bytes);
        } else if (bytes >= 8) {
            MoveBothEnds<8>(d, s, bytes);
        } else if (bytes >= 4) {
            MoveBothEnds<4>(d, s, bytes);
        } else {
            for (size_t i = 0; i < bytes; ++i) {
                d[i] = s[i];
            }
        }
    }

    Char *dst_;
    size_t size_;
    size_t used_ = 0;
};

} // namespace quorvantis::bounded

#endif
