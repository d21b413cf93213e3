// What the code base takes from C++20's library and the browser build's libc++ lacks (compat/):
// numbers to text and back, bit casts and coroutines. The same cases run against the desktop's
// library, which shows what they must give, and in the browser build, which must give the same.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <coroutine>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace {

// A value-initialized format stands for "none given" and picks the to_chars overload that chooses
// between fixed and scientific itself; passing a format forces that notation.
template <class T>
std::string Text(T value, std::chars_format format = std::chars_format{}) {
  // Room for the longest fixed text of a double: the smallest, 5e-324, takes 326 characters.
  char buffer[400];
  const std::to_chars_result r = format == std::chars_format{}
                                     ? std::to_chars(buffer, buffer + sizeof buffer, value)
                                     : std::to_chars(buffer, buffer + sizeof buffer, value, format);
  EXPECT_EQ(r.ec, std::errc());
  // to_chars writes no terminating null, so the end pointer sets the length.
  return std::string(buffer, r.ptr);
}

struct TextCase {
  double value;
  const char* plain;  // to_chars(value): the shortest text, fixed on a tie
  // A null here skips the fixed check for that value.
  const char* fixed;  // to_chars(value, chars_format::fixed)
};

// Fixed wins when it is no longer than scientific: 0.001 and 1e-03 both take five characters, so
// 0.001 stays, while 0.0001 takes six against five for 1e-04.
TEST(StandardGaps, DoublesBecomeTheirShortestText) {
  const TextCase cases[] = {
      {0.1, "0.1", "0.1"},
      {1, "1", "1"},
      {100, "100", "100"},
      {-2.5, "-2.5", "-2.5"},
      {0.0001, "1e-04", "0.0001"},
      {0.001, "0.001", "0.001"},
      {1152921504606846976.0, "1152921504606846976", "1152921504606846976"},
      {1e-05, "1e-05", "0.00001"},
      {1.5e10, "1.5e+10", "15000000000"},
      {150000, "150000", "150000"},
      {1e20, "1e+20", "100000000000000000000"},
      {1.0 / 3, "0.3333333333333333", "0.3333333333333333"},
      {123456789012345678.0, "123456789012345680", "123456789012345680"},
      {-0.0, "-0", "-0"},
      {5e-324, "5e-324", nullptr},
      {1.7976931348623157e308, "1.7976931348623157e+308", nullptr},
      {std::numeric_limits<double>::infinity(), "inf", "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(Text(c.value), c.plain) << c.plain;
    if (c.fixed) {
      EXPECT_EQ(Text(c.value, std::chars_format::fixed), c.fixed) << c.plain;
    }
  }
}

// Floats need their own overload: widened to double, 0.1f would print as 0.10000000149011612. The
// largest float shows that fixed writes out a big whole number exactly, beyond its shortest
// digits.
TEST(StandardGaps, FloatsBecomeTheirShortestText) {
  const struct {
    float value;
    const char* plain;
    const char* fixed;
  } cases[] = {
      {0.1f, "0.1", "0.1"},
      {0.7f, "0.7", "0.7"},
      {16777216.0f, "16777216", "16777216"},
      {1e-07f, "1e-07", "0.0000001"},
      {3.4028235e38f, "3.4028235e+38", "340282346638528859811704183484516925440"},
      {-1.25f, "-1.25", "-1.25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.value), c.plain) << c.plain;
    EXPECT_EQ(Text(c.value, std::chars_format::fixed), c.fixed) << c.plain;
  }
}

// 0.125 needs five characters and the buffer has three; on this error the returned pointer is the
// buffer's end.
TEST(StandardGaps, TextTooLongForItsBufferIsRefused) {
  char buffer[3];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, 0.125);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buffer + sizeof buffer);
}

struct ReadCase {
  const char* text;
  std::errc error;
  size_t used;   // characters read
  double value;  // what was read (the old value, 7, when refused)
};

void ExpectRead(const ReadCase& c) {
  const std::string text = c.text;
  // Starts at a value no successful case reads, so a refused text shows that from_chars left it
  // alone.
  double value = 7;
  const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(r.ec, c.error) << '"' << c.text << '"';
  // The count is compared for out-of-range texts too, since 1e999 is consumed whole although
  // nothing is stored.
  if (r.ec != std::errc::invalid_argument) {
    EXPECT_EQ(static_cast<size_t>(r.ptr - text.data()), c.used) << '"' << c.text << '"';
  }
  EXPECT_EQ(value, c.value) << '"' << c.text << '"';
}

// Reading stops at the longest valid number: "1e" gives 1 because the exponent has no digits, and
// "0x10" gives 0 and stops at the x. A leading plus or space is refused.
TEST(StandardGaps, TextReadsBackAsFromCharsReadsIt) {
  const ReadCase cases[] = {
      {"0.25", std::errc(), 4, 0.25},
      {"-3", std::errc(), 2, -3},
      {"1e3", std::errc(), 3, 1000},
      {"2.5x", std::errc(), 3, 2.5},
      {"1e", std::errc(), 1, 1},
      {"inf", std::errc(), 3, std::numeric_limits<double>::infinity()},
      {"+1", std::errc::invalid_argument, 0, 7},
      {" 1", std::errc::invalid_argument, 0, 7},
      {"0x10", std::errc(), 1, 0},
      {"", std::errc::invalid_argument, 0, 7},
      {".", std::errc::invalid_argument, 0, 7},
      {"abc", std::errc::invalid_argument, 0, 7},
      {"1e999", std::errc::result_out_of_range, 5, 7},
  };
  for (const ReadCase& c : cases) ExpectRead(c);
  float f = 7;
  const std::string tenth = "0.1";
  EXPECT_EQ(std::from_chars(tenth.data(), tenth.data() + tenth.size(), f).ec, std::errc());
  EXPECT_EQ(f, 0.1f);
}

TEST(StandardGaps, BitCastKeepsTheBits) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(1.0f), 0x3f800000u);
  EXPECT_EQ(std::bit_cast<float>(0xbf800000u), -1.0f);
}

// A minimal coroutine type whose promise counts the yields. It has no destructor, so whoever holds
// it must destroy the frame.
struct Counter {
  struct promise_type {
    int steps = 0;
    Counter get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // The body does not start until the first resume, so creating the coroutine takes no step.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping at the end keeps the frame alive; otherwise it would free itself, and done() and
    // promise() would then read a dead frame.
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(int) {
      ++steps;
      return {};
    }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

Counter CountToThree() {
  for (int i = 0; i < 3; ++i) co_yield i;
}

// Three resumes each end at a yield; the fourth leaves the loop and reaches the final suspension,
// hence four resumes for three steps.
TEST(StandardGaps, CoroutinesSuspendAndResume) {
  Counter c = CountToThree();
  int resumes = 0;
  while (!c.handle.done()) {
    c.handle.resume();
    ++resumes;
  }
  EXPECT_EQ(c.handle.promise().steps, 3);
  EXPECT_EQ(resumes, 4);
  // Comes after the last read of the promise, which lives in the frame freed here.
  c.handle.destroy();
}

}  // namespace
