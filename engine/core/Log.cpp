/*
 * Sends each message to stderr while echo is on and keeps it in one list shared by the whole
 * process.
 */
#include "engine/core/Log.hpp"

#include <cstdio>

namespace engine {
namespace {
std::vector<LogLine> lines;
bool echo = true;
constexpr size_t kMaxKept = 10000;  // a long session must not grow the log without bound

void Write(LogLevel level, std::string_view text) {
  if (echo) {
    // Indexed by the level's value, so the order must match LogLevel.
    static const char* const kPrefix[] = {"", "warning: ", "error: "};
    std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()),
                 text.data());
  }
  // At 10000 kept lines the oldest 5000 go in one erase, so the next 5000 writes append without
  // shifting the list.
  if (lines.size() >= kMaxKept) lines.erase(lines.begin(), lines.begin() + kMaxKept / 2);
  lines.push_back({level, std::string(text)});
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::Lines() { return lines; }
bool Log::Contains(std::string_view text) {
  for (const LogLine& l : lines)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}
void Log::Clear() { lines.clear(); }
void Log::SetEcho(bool on) { echo = on; }

}  // namespace engine
