#pragma once
#include "engine/core/FramePacer.hpp"

namespace engine {

/// The window loop's real clock: std::chrono's steady clock and the thread's sleep and yield.
class SystemClock final : public FramePacer::Clock {
 public:
  double Now() override;
  void Sleep(double seconds) override;
  void Yield() override;
};

}  // namespace engine
