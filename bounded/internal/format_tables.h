// Grammar of a format conversion as data: the class of every character and
// the next state for each (class, state) pair, plus the constant texts the
// converters print.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_TABLES_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_TABLES_H

#include <array>
#include <cstdint>
#include <type_traits>

#include "bounded/bounded.h"

namespace quorvantis::bounded {

enum class CharClass : uint8_t { Other, Percent, Dot, Star, Zero, Digit, Flag, Size, Conversion };
inline constexpr int kCharClassCount = 9;

enum class FormatState : uint8_t { Normal, Percent, Flag, Width, Dot, Precision, Size, Type, Invalid };
inline constexpr int kFormatStateCount = 9;

namespace detail {

constexpr void AssignClass(std::array<CharClass, 256> &table, const char *chars, CharClass cls)
{
    for (; *chars != '\0'; ++chars) {
        table[static_cast<unsigned char>(*chars)] = cls;
    }
}

constexpr std::array<CharClass, 256> MakeCharClassTable()
{
    std::array<CharClass, 256> table{};  // every entry starts as Other
    AssignClass(table, "%", CharClass::Percent);
    AssignClass(table, ".", CharClass::Dot);
    AssignClass(table, "*", CharClass::Star);
    AssignClass(table, "0", CharClass::Zero);
    AssignClass(table, "123456789", CharClass::Digit);
    AssignClass(table, " #+-", CharClass::Flag);
    AssignClass(table, "ILNZhjlqtwz", CharClass::Size);
    AssignClass(table, "CEFGSXcdefgiopsux", CharClass::Conversion);
    return table;
}

} // namespace detail

inline constexpr std::array<CharClass, 256> kCharClassTable = detail::MakeCharClassTable();

// Indexed [class][current state]; the Invalid column is never looked up from,
// it only completes the square.
inline constexpr FormatState kNextState[kCharClassCount][kFormatStateCount] = {
    // clang-format off
    //               Normal               Percent              Flag                 Width                Dot                  Precision            Size                 Type                 Invalid
    /* other   */  { FormatState::Normal, FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Normal, FormatState::Invalid },
    /* percent */  { FormatState::Percent, FormatState::Normal, FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Percent, FormatState::Invalid },
    /* dot     */  { FormatState::Normal, FormatState::Dot,    FormatState::Dot,     FormatState::Dot,     FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Normal, FormatState::Invalid },
    /* star    */  { FormatState::Normal, FormatState::Width,  FormatState::Width,   FormatState::Invalid, FormatState::Precision, FormatState::Invalid, FormatState::Invalid, FormatState::Normal, FormatState::Invalid },
    /* zero    */  { FormatState::Normal, FormatState::Flag,   FormatState::Flag,    FormatState::Width,   FormatState::Precision, FormatState::Precision, FormatState::Invalid, FormatState::Normal, FormatState::Invalid },
    /* digit   */  { FormatState::Normal, FormatState::Width,  FormatState::Width,   FormatState::Width,   FormatState::Precision, FormatState::Precision, FormatState::Invalid, FormatState::Normal, FormatState::Invalid },
    /* flag    */  { FormatState::Normal, FormatState::Flag,   FormatState::Flag,    FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Invalid, FormatState::Normal, FormatState::Invalid },
    /* size    */  { FormatState::Normal, FormatState::Size,   FormatState::Size,    FormatState::Size,    FormatState::Size,    FormatState::Size,    FormatState::Size,    FormatState::Normal, FormatState::Invalid },
    /* conv    */  { FormatState::Normal, FormatState::Type,   FormatState::Type,    FormatState::Type,    FormatState::Type,    FormatState::Type,    FormatState::Type,    FormatState::Normal, FormatState::Invalid },
    // clang-format on
};

// Wide characters at or above 0x7F are never part of the grammar.
template <class Char>
constexpr CharClass ClassOf(Char c)
{
    const auto code = static_cast<std::make_unsigned_t<Char>>(c);
    if constexpr (sizeof(Char) == 1) {
        return kCharClassTable[code];
    } else {
        return code < 0x7F ? kCharClassTable[code] : CharClass::Other;
    }
}

constexpr FormatState NextState(CharClass cls, FormatState state)
{
    return kNextState[static_cast<int>(cls)][static_cast<int>(state)];
}

// The 17th character supplies the x or X of the 0x / 0X prefix.
inline constexpr char kLowerDigits[] = "0123456789abcdefx";
inline constexpr char kUpperDigits[] = "0123456789ABCDEFX";

inline constexpr char kNullString[] = "(null)";
inline constexpr wchar_t kNullWideString[] = L"(null)";
inline constexpr char kNilPointer[] = "(nil)";
inline constexpr wchar_t kNilWidePointer[] = L"(nil)";  // so the wide engine copies it as is

// Largest width or precision accepted from a '*' argument.
inline constexpr int kMaxWidth = SEC_MAX_WIDTH;
// Digits stop being accepted once the value so far exceeds a tenth of kMaxWidth.
inline constexpr int kMaxWidthBeforeDigit = kMaxWidth / 10;
// Integer precisions above this print as this many digits.
inline constexpr int kMaxIntPrecision = 512;

} // namespace quorvantis::bounded

#endif
