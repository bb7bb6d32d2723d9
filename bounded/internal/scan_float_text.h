/*
 * The text of a floating-point field, collected by the engine before strtod
 * sees it. Starts in a stack block; when that is full the text moves to a heap
 * block of 2n + 1 characters. Every block is cleared before it is given up.
 */
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_FLOAT_TEXT_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_FLOAT_TEXT_H

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

namespace quorvantis {
namespace bounded {

constexpr size_t SCAN_FLOAT_STACK_SIZE = 350;
constexpr size_t SEC_MAX_WIDTH = 214748360;

// Clears memory that is about to be released; the barrier keeps the stores.
inline void SecClearReleased(void *p, size_t n)
{
    memset(p, 0, n);
    __asm__ __volatile__("" : : "r"(p) : "memory");
}

// unitBytes: the size of one character of the engine (the growth limit counts
// bytes of the engine's own text).
class ScanFloatText {
public:
    explicit ScanFloatText(size_t unitBytes) : unitBytes_(unitBytes) {}
    ~ScanFloatText()
    {
        if (used_) {
            SecClearReleased(stack_, sizeof(stack_));
        }
        if (text_ != stack_) {
            SecClearReleased(text_, size_);
            free(text_);
        }
    }
    ScanFloatText(const ScanFloatText &) = delete;
    ScanFloatText &operator=(const ScanFloatText &) = delete;

    void Reset()
    {
        used_ = true;
        length_ = 0;
    }

    // False when the text cannot grow any more.
    bool Append(char c)
    {
        // One place stays free for the terminator.
        if (length_ + 1 >= size_ && !Grow()) {
            return false;
        }
        text_[length_++] = c;
        return true;
    }

    // Appends the n characters at s; the count appended, below n only when
    // the text could not grow any more.
    size_t AppendRun(const char *s, size_t n)
    {
        size_t done = 0;
        while (done < n) {
            const size_t room = size_ - 1 - length_; // one place stays free for the terminator
            const size_t part = room < n - done ? room : n - done;
            memcpy(text_ + length_, s + done, part);
            length_ += part;
            done += part;
            if (done < n) {
                if (!Append(s[done])) {
                    return done;
                }
                ++done;
            }
        }
        return done;
    }

    size_t Length() const { return length_; }

    const char *Terminate()
    {
        text_[length_] = '\0';
        return text_;
    }

private:
    bool Grow()
    {
        if (2 * size_ * unitBytes_ >= SEC_MAX_WIDTH) {
            return false;
        }
        size_t newSize = 2 * size_ + 1;
        char *grown = static_cast<char *>(malloc(newSize));
        if (grown == nullptr) {
            return false;
        }
        memcpy(grown, text_, length_);
        SecClearReleased(text_, size_);
        if (text_ != stack_) {
            free(text_);
        }
        text_ = grown;
        size_ = newSize;
        return true;
    }

    size_t unitBytes_;
    bool used_ = false;
    char stack_[SCAN_FLOAT_STACK_SIZE];
    char *text_ = stack_;
    size_t size_ = SCAN_FLOAT_STACK_SIZE;
    size_t length_ = 0;
};

} // namespace bounded
} // namespace quorvantis

#endif
