/*
 * Reads time in seconds from a clock that never runs backwards, so only the difference between two
 * readings means anything.
 */
#include "backends/sdl/SystemClock.hpp"

#include <chrono>
#include <thread>

namespace engine {

double SystemClock::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
void SystemClock::Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
void SystemClock::Yield() { std::this_thread::yield(); }

}  // namespace engine
