#pragma once
// What the libc++ 13 of Debian's emscripten lacks of C++20 and the game uses:
// std::bit_cast, std::from_chars for floating point, std::ranges::any_of and
// none_of. Only the browser build
// sees this file (included before every source there); `coroutine` beside it
// stands in for the missing <coroutine>.

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

namespace web_compat {

// from_chars' rules for a decimal number, read by strtod/strtof: no leading
// space or '+', no hexadecimal; the value is left alone on an error.
template <class Float, class Parse>
from_chars_result parse_float(const char* first, const char* last, Float& value, Parse parse) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || !(*digits == '.' || (*digits >= '0' && *digits <= '9') ||
                            *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N'))
        return {first, errc::invalid_argument};
    string text(first, last);
    // strtod would read "0x1p3" whole; from_chars stops after the 0.
    if (const size_t zero = static_cast<size_t>(digits - first);
        text.size() > zero + 1 && text[zero] == '0' &&
        (text[zero + 1] == 'x' || text[zero + 1] == 'X'))
        text.resize(zero + 1);
    char* end = nullptr;
    errno = 0;
    const Float parsed = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return web_compat::parse_float(first, last, value,
                                   [](const char* s, char** e) { return strtod(s, e); });
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return web_compat::parse_float(first, last, value,
                                   [](const char* s, char** e) { return strtof(s, e); });
}

namespace ranges {

struct AnyOf {
    template <class Range, class Pred>
    constexpr bool operator()(Range&& range, Pred pred) const {
        for (auto&& element : range)
            if (std::invoke(pred, element)) return true;
        return false;
    }
};
struct NoneOf {
    template <class Range, class Pred>
    constexpr bool operator()(Range&& range, Pred pred) const {
        return !AnyOf{}(std::forward<Range>(range), std::move(pred));
    }
};
inline constexpr AnyOf any_of{};
inline constexpr NoneOf none_of{};

}  // namespace ranges

}  // namespace std
#endif
