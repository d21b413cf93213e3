#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line written to the engine's log.
struct LogLine {
  LogLevel level;
  std::string text;
};

/// The engine's log: lines go to stderr and are kept so that tests can read them.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  /// Every line written since the last Clear(), oldest first.
  static const std::vector<LogLine>& Lines();
  /// True when some line contains `text`.
  static bool Contains(std::string_view text);
  static void Clear();
  /// Stops echoing to stderr (tests that expect errors keep their output clean).
  static void SetEcho(bool echo);
};

}  // namespace engine
