#pragma once
// What the browser build's C++ library (emscripten's libc++ 13) lacks of C++20, in the standard's
// own names, so the code base reads the same everywhere. The web build includes this header in
// every source file; no other build sees it.
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace compat {

template <class T>
T ReadBack(const char* text, char** end = nullptr) {
  if constexpr (is_same_v<T, float>)
    return strtof(text, end);
  else
    return strtod(text, end);
}

// The fewest significant digits that read back as `value` (finite), as "%.*e" writes them.
template <class T>
string ShortestScientific(T value) {
  char text[64];
  for (int precision = 0;; ++precision) {
    snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    if (ReadBack<T>(text) == value || precision >= numeric_limits<T>::max_digits10) return text;
  }
}

template <class T>
string IntegerText(T value) {
  char text[400];
  snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
  return text;
}

// `value` as to_chars writes it without a precision: the shortest digits that read back, in fixed
// or scientific form (`format`, or for the plain form whichever is shorter, fixed on a tie).
template <class T>
to_chars_result ShortestText(char* first, char* last, T value, chars_format format) {
  string text;
  if (!isfinite(value)) {
    text = isnan(value) ? (signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
  } else {
    const string scientific = ShortestScientific(value);
    const size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    string digits = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    const int exponent = atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());
    string fixed = negative ? "-" : "";
    if (exponent < 0)
      fixed += "0." + string(static_cast<size_t>(-exponent - 1), '0') + digits;
    else if (exponent + 1 >= count)
      fixed = IntegerText(value);  // every digit of a whole number, as the desktop's library writes
    else
      fixed += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<size_t>(exponent + 1));
    if (format == chars_format::fixed)
      text = fixed;
    else if (format == chars_format::scientific)
      text = scientific;
    else
      text = fixed.size() <= scientific.size() ? fixed : scientific;
  }
  if (static_cast<ptrdiff_t>(text.size()) > last - first) return {last, errc::value_too_large};
  memcpy(first, text.data(), text.size());
  return {first + text.size(), errc()};
}

// Reads a decimal, "inf" or "nan" as from_chars does: no leading space or '+', no hexadecimal;
// a value beyond the type's range is refused and `value` kept.
template <class T>
from_chars_result ReadNumber(const char* first, const char* last, T& value) {
  const string text(first, last);
  if (text.empty() || text[0] == '+' || isspace(static_cast<unsigned char>(text[0])))
    return {first, errc::invalid_argument};
  const size_t sign = text[0] == '-' ? 1 : 0;
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] | 0x20) == 'x') {
    value = sign ? T(-0.0) : T(0);  // the "0" before an 'x'
    return {first + sign + 1, errc()};
  }
  char* end = nullptr;
  errno = 0;
  const T read = ReadBack<T>(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (isinf(read) || read == 0)) return {stop, errc::result_out_of_range};
  value = read;
  return {stop, errc()};
}

}  // namespace compat

// The shortest forms only (no precision argument); chars_format::general reads as the plain form.
inline to_chars_result to_chars(char* first, char* last, float value) {
  return compat::ShortestText(first, last, value, chars_format{});
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return compat::ShortestText(first, last, value, chars_format{});
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return compat::ShortestText(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return compat::ShortestText(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return compat::ReadNumber(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return compat::ReadNumber(first, last, value);
}

}  // namespace std
