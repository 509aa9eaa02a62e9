// Numbers to text and back as std::to_chars / std::from_chars do, for every library the game
// is built with: where the standard library lacks the floating-point forms (the browser
// compiler's), the same results are made from the C library. Whole numbers always go to the
// standard library.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace pf {

// Writes `value` into [first, last): the end of the text, or errc::value_too_large (and last)
// when it does not fit. Nothing is written past last; no terminating zero.
template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
std::to_chars_result toChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
// Reads a number from the start of [first, last): where it stopped, or errc::invalid_argument
// (nothing read) or errc::result_out_of_range; `value` is left as it was on failure.
template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

namespace charconv_detail {

// Copies `text` in whole, or reports value_too_large when it does not fit.
inline std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Both are compiled everywhere, so the native tests hold them to the standard library's results.

// The shortest text that reads back as `value`: the fewest significant digits that round
// trip, written plain or with an exponent, whichever is shorter (plain on a tie).
template <class F>
std::to_chars_result shortest(char* first, char* last, F value, int maxDigits) {
    if (std::isnan(value)) return put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return put(first, last, value < 0 ? "-inf" : "inf");
    if (value == 0) return put(first, last, std::signbit(value) ? "-0" : "0");
    char buf[48];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(value));
        F back = 0;
        if constexpr (std::is_same_v<F, float>)
            back = std::strtof(buf, nullptr);
        else
            back = std::strtod(buf, nullptr);
        if (back == value) break;
    }
    // buf is "-d.ddde+XX": split into sign, digits and exponent.
    std::string text(buf);
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int count = int(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string plain;
    if (exponent >= 0 && count <= exponent + 1) {
        // A whole number is written with all its digits, exactly as the value holds it.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
        plain = whole;
    } else if (exponent >= 0) {
        plain = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    } else {
        plain = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    const std::string& best = plain.size() <= scientific.size() ? plain : scientific;
    return put(first, last, (negative ? "-" : "") + best);
}

// The longest number at the start of [first, last), in the C locale; no leading space or
// plus sign, no hexadecimal, as the standard's general format reads.
template <class F>
std::from_chars_result read(const char* first, const char* last, F& value) {
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' ||
        *first == '\r' || *first == '\f' || *first == '\v')
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    const size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' &&
        (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);  // "0x1" reads as the zero before the x
    char* end = nullptr;
    errno = 0;
    F v = 0;
    if constexpr (std::is_same_v<F, float>)
        v = std::strtof(text.c_str(), &end);
    else
        v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

}  // namespace charconv_detail

// The floating-point forms: the shortest text that reads back exactly, and reading as the
// standard does (no leading '+' or spaces, "inf" and "nan" accepted), with the results above.
#if defined(__cpp_lib_to_chars)

inline std::to_chars_result toChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result toChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
inline std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

inline std::to_chars_result toChars(char* first, char* last, float value) {
    return charconv_detail::shortest(first, last, value, 9);
}
inline std::to_chars_result toChars(char* first, char* last, double value) {
    return charconv_detail::shortest(first, last, value, 17);
}
inline std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return charconv_detail::read(first, last, value);
}
inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return charconv_detail::read(first, last, value);
}

#endif

}  // namespace pf
