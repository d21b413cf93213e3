/*
 * Writes each message to stderr while echo is on, then counts it and queues a possibly shortened
 * copy, dropping the oldest beyond the limits. The state is file-wide, and keptBytes must equal
 * the text held in lines.
 */
#include "engine/core/Log.hpp"

#include <array>
#include <cstdio>

namespace engine {
namespace {
std::deque<LogLine> lines;
std::size_t keptBytes = 0;
std::array<std::size_t, 3> written{};
bool echo = true;

std::string Kept(std::string_view text) {
  if (text.size() <= Log::kMaxLineBytes) return std::string(text);
  const std::string note = " [... " + std::to_string(text.size()) + " bytes in all]";
  // The note counts towards the limit: 5000 bytes give a 24-byte note, so 4072 bytes of text stay.
  std::string kept(text.substr(0, Log::kMaxLineBytes - note.size()));
  return kept + note;
}

void Write(LogLevel level, std::string_view text) {
  if (echo) {
    static const char* const kPrefix[] = {"", "warning: ", "error: "};
    std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()),
                 text.data());
  }
  // Counted apart from the queue, so dropping old lines leaves the totals alone.
  ++written[static_cast<std::size_t>(level)];
  std::string kept = Kept(text);
  keptBytes += kept.size();
  lines.push_back({level, std::move(kept)});
  // One kept line is far below kKeptBytes, so the newest survives; with full 4096-byte lines, the
  // 65th pushes out the first.
  while (lines.size() > Log::kKeptLines || keptBytes > Log::kKeptBytes) {
    keptBytes -= lines.front().text.size();
    lines.pop_front();
  }
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::deque<LogLine>& Log::Lines() { return lines; }
bool Log::Contains(std::string_view text) {
  for (const LogLine& l : lines)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}
std::size_t Log::Written(LogLevel level) { return written[static_cast<std::size_t>(level)]; }
void Log::Clear() {
  lines.clear();
  keptBytes = 0;
  written = {};
}
void Log::SetEcho(bool on) { echo = on; }

}  // namespace engine
