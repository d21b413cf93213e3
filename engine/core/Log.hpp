#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line written to the engine's log.
struct LogLine {
  LogLevel level;
  std::string text;
};

/// The engine's log: every line goes to stderr in full; the newest lines are kept for what reads
/// them back (tests, the soak run), as a tail of at most kKeptLines lines and kKeptBytes bytes of
/// text, each kept line cut to kMaxLineBytes. So a process that runs for days holds at most
/// about 256 KiB of log, and a line of any length costs at most 4 KiB.
class Log {
 public:
  /// Most lines kept; the oldest goes first.
  static constexpr std::size_t kKeptLines = 1000;
  /// Most bytes of kept text, all lines together.
  static constexpr std::size_t kKeptBytes = std::size_t{256} << 10;
  /// A longer line is kept as its first bytes and " [... N bytes in all]".
  static constexpr std::size_t kMaxLineBytes = std::size_t{4} << 10;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  /// The kept tail of what was written since the last Clear(), oldest first.
  static const std::deque<LogLine>& Lines();
  /// True when some kept line contains `text`.
  static bool Contains(std::string_view text);
  /// Lines of `level` written since the last Clear(), kept or not.
  static std::size_t Written(LogLevel level);
  static void Clear();
  /// Stops echoing to stderr (tests that expect errors keep their output clean).
  static void SetEcho(bool echo);
};

}  // namespace engine
