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
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace compat {

template <class T>
T ReadBack(const char* text) {
  if constexpr (is_same_v<T, float>)
    return strtof(text, nullptr);
  else
    return strtod(text, nullptr);
}

// The shortest text of `format` ("%.*g" or "%.*f") that reads back as `value`, as to_chars
// writes it without a precision.
template <class T>
to_chars_result ShortestText(char* first, char* last, T value, const char* format) {
  char text[400];
  int length = 0;
  for (int precision = 0; precision <= 1100; ++precision) {
    length = snprintf(text, sizeof text, format, precision, static_cast<double>(value));
    if (length < 0 || length >= static_cast<int>(sizeof text)) break;
    if (!isfinite(value) || ReadBack<T>(text) == value) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc()};
}

// Reads a decimal, "inf" or "nan" as from_chars does: no leading space or '+', no hexadecimal.
template <class T>
from_chars_result ReadNumber(const char* first, const char* last, T& value) {
  const string text(first, last);
  if (text.empty() || text[0] == '+' || isspace(static_cast<unsigned char>(text[0])))
    return {first, errc::invalid_argument};
  const size_t sign = text[0] == '-' ? 1 : 0;
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] | 0x20) == 'x')
    return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const T read = is_same_v<T, float> ? strtof(text.c_str(), &end) : strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = read;
  return {stop, errc()};
}

}  // namespace compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return compat::ShortestText(first, last, value, "%.*g");
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return compat::ShortestText(first, last, value, "%.*g");
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return compat::ShortestText(first, last, value, format == chars_format::fixed ? "%.*f" : "%.*g");
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return compat::ShortestText(first, last, value, format == chars_format::fixed ? "%.*f" : "%.*g");
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return compat::ReadNumber(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return compat::ReadNumber(first, last, value);
}

}  // namespace std
