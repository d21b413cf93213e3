#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/core/Log.hpp"

extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

using engine::Log;
using engine::LogLevel;

class LogTail : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    Log::Clear();
    Log::SetEcho(true);
  }
  static std::size_t KeptBytes() {
    std::size_t bytes = 0;
    for (const engine::LogLine& l : Log::Lines()) bytes += l.text.size();
    return bytes;
  }
};

// Short lines meet the line bound first, long ones the byte bound; either way the newest lines
// are kept whole and in order, and everything older is gone.
TEST_F(LogTail, KeepsTheNewestLinesInOrderWithinItsBounds) {
  const struct {
    const char* name;
    std::size_t padding;  // bytes after the line's number
  } rows[] = {{"short lines", 0}, {"long lines", 3000}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Log::Clear();
    constexpr int kWritten = 30000;
    const std::string pad(row.padding, 'x');
    for (int i = 0; i < kWritten; ++i)
      (i % 3 == 2 ? Log::Error : Log::Info)("line " + std::to_string(i) + pad);
    const auto& lines = Log::Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), Log::kKeptLines);
    EXPECT_LE(KeptBytes(), Log::kKeptBytes);
    // The byte bound holds as many whole lines as fit: one more would pass it.
    if (lines.size() < Log::kKeptLines) {
      EXPECT_GT(KeptBytes() + lines.front().text.size(), Log::kKeptBytes);
    }
    const int first = kWritten - static_cast<int>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const int i = first + static_cast<int>(k);
      ASSERT_EQ(lines[k].text, "line " + std::to_string(i) + pad) << "kept line " << k;
      EXPECT_EQ(lines[k].level, i % 3 == 2 ? LogLevel::Error : LogLevel::Info);
    }
    EXPECT_FALSE(Log::Contains("line 0" + pad));
    EXPECT_TRUE(Log::Contains("line " + std::to_string(kWritten - 1)));
    // Counted whether kept or not.
    EXPECT_EQ(Log::Written(LogLevel::Error), static_cast<std::size_t>(kWritten / 3));
    EXPECT_EQ(Log::Written(LogLevel::Info), static_cast<std::size_t>(kWritten - kWritten / 3));
    EXPECT_EQ(Log::Written(LogLevel::Warning), 0u);
  }
}

TEST_F(LogTail, AVeryLongLineIsKeptAsItsBeginningAndItsLength) {
  const std::string line = "start " + std::string(1 << 20, 'y');
  Log::Warning(line);
  ASSERT_EQ(Log::Lines().size(), 1u);
  const std::string& kept = Log::Lines().back().text;
  EXPECT_LE(kept.size(), Log::kMaxLineBytes);
  EXPECT_EQ(kept.rfind("start yyy", 0), 0u) << kept.substr(0, 40);
  const std::string note = " [... " + std::to_string(line.size()) + " bytes in all]";
  ASSERT_GT(kept.size(), note.size());
  EXPECT_EQ(kept.substr(kept.size() - note.size()), note);
}

// Once the tail is full, writing goes on for as long as it likes without the heap growing.
TEST_F(LogTail, MemoryStaysBoundedHoweverLongTheProcessLogs) {
  if (!__sanitizer_get_current_allocated_bytes) GTEST_SKIP() << "needs the sanitizer allocator's count";
  const std::string big(2000, 'z'), huge(100000, 'h');
  const auto writeMany = [&](int n) {
    for (int i = 0; i < n; ++i) Log::Info((i % 50 == 0 ? huge : big) + std::to_string(i));
  };
  writeMany(5000);
  const std::size_t full = __sanitizer_get_current_allocated_bytes();
  writeMany(20000);  // about 80 MB of text with the long lines
  const std::size_t later = __sanitizer_get_current_allocated_bytes();
  EXPECT_LT(later, full + (std::size_t{1} << 20)) << "grew by " << (later - full) << " bytes";
  EXPECT_LE(KeptBytes(), Log::kKeptBytes);
}

}  // namespace
