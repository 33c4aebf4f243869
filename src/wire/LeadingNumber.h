#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

// The number at the start of a text, as the tool reads its fields and files: blanks, a sign, the
// digits up to the first other character. Locale-free (std::from_chars and a fixed set of
// blanks), so a decimal point and the digits read the same on every desktop.
namespace vorn {

struct NumberRules {
    enum class Blanks {
        SpaceAndTab,  // ' ' and '\t' only
        CSpace,       // what the C library's isspace calls blank in the C locale
    };
    enum class TooLarge {
        NoNumber,  // a number that does not fit the type is no number
        Saturate,  // it reads as the largest number of its sign, so a range check refuses it
    };

    int base = 10;           // integers only; a floating-point number is always decimal
    bool sign = true;        // a leading '+' or '-'; without it a sign is no number
    bool hexPrefix = false;  // "0x" or "0X" before the digits, taken only when a digit follows
    Blanks blanks = Blanks::CSpace;
    TooLarge tooLarge = TooLarge::NoNumber;
};

namespace leading_number {

constexpr bool IsBlank(char c, NumberRules::Blanks blanks) {
    if (c == ' ' || c == '\t') return true;
    return blanks == NumberRules::Blanks::CSpace &&
           (c == '\n' || c == '\v' || c == '\f' || c == '\r');
}

constexpr int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

constexpr bool IsDigit(std::string_view text, std::size_t at, int base) {
    return at < text.size() && DigitValue(text[at]) < base;
}

}  // namespace leading_number

template <typename T>
concept LeadingNumberType = std::integral<T> || std::floating_point<T>;

// A number read from the start of a text, and where the text after it begins.
template <LeadingNumberType Number>
struct LeadingNumber {
    Number value;
    std::size_t end;
};

// The leading number of `text` read by `rules` with the length of text it took; nullopt when the
// text does not start with one.
template <LeadingNumberType Number>
std::optional<LeadingNumber<Number>> ReadLeadingNumberAndEnd(std::string_view text,
                                                             const NumberRules& rules = {}) {
    using namespace leading_number;
    const int base = std::floating_point<Number> ? 10 : rules.base;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i], rules.blanks)) ++i;
    bool negative = false;
    if (rules.sign && i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (rules.hexPrefix && i + 2 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X') && IsDigit(text, i + 2, base)) {
        i += 2;
    }
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();

    if constexpr (std::floating_point<Number>) {
        // Only digits or a decimal point with a digit may start it: "inf", "nan" and a second
        // sign are no number.
        const bool point = i < text.size() && text[i] == '.' && IsDigit(text, i + 1, 10);
        if (!IsDigit(text, i, 10) && !point) return std::nullopt;
        Number value{};
        const std::from_chars_result read =
            std::from_chars(first, last, value, std::chars_format::general);
        if (read.ec != std::errc{}) return std::nullopt;
        return LeadingNumber<Number>{negative ? -value : value,
                                     static_cast<std::size_t>(read.ptr - text.data())};
    } else {
        // The magnitude first, then the sign, so both signs take the same digits.
        if (!IsDigit(text, i, base)) return std::nullopt;
        using Magnitude = std::make_unsigned_t<Number>;
        constexpr auto kMax = static_cast<Magnitude>(std::numeric_limits<Number>::max());
        // The most negative number has one more than the largest positive one.
        constexpr Magnitude kMostNegative = std::is_signed_v<Number> ? kMax + 1 : 0;
        const Magnitude limit = negative ? kMostNegative : kMax;
        Magnitude magnitude = 0;
        const std::from_chars_result read = std::from_chars(first, last, magnitude, base);
        const bool tooLarge = read.ec == std::errc::result_out_of_range || magnitude > limit;
        if (tooLarge) {
            if (rules.tooLarge == NumberRules::TooLarge::NoNumber) return std::nullopt;
            magnitude = limit;
        } else if (read.ec != std::errc{}) {
            return std::nullopt;
        }
        // Digits beyond the largest number still belong to it.
        const char* digitsEnd = read.ptr;
        while (digitsEnd != last && DigitValue(*digitsEnd) < base) ++digitsEnd;
        const auto end = static_cast<std::size_t>(digitsEnd - text.data());
        if (!negative || magnitude == 0)
            return LeadingNumber<Number>{static_cast<Number>(magnitude), end};
        // -(magnitude - 1) - 1 stays inside the type for the most negative number.
        return LeadingNumber<Number>{static_cast<Number>(-static_cast<Number>(magnitude - 1) - 1),
                                     end};
    }
}

// The leading number of `text` read by `rules`; nullopt when the text does not start with one.
template <LeadingNumberType Number>
std::optional<Number> ReadLeadingNumber(std::string_view text, const NumberRules& rules = {}) {
    const auto read = ReadLeadingNumberAndEnd<Number>(text, rules);
    if (!read) return std::nullopt;
    return read->value;
}

}  // namespace vorn
