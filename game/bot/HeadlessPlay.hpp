#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Engine.hpp"

namespace game {

/// How a headless run ended: where it stopped and, when the bot played, how its mission went.
struct HeadlessRun {
  bool autoplay = false;  // the bot played
  bool decided = false;   // the bot's mission ended and its panel showed
  bool won = false;       // decided, and won
  int mission = -1;       // the mission's position; -1 when none was set up
  int kills = 0;
  float time = 0;           // seconds of play
  int reward = 0;           // coins paid for a win
  std::int64_t frames = 0;  // frames run
  std::string scene;        // the scene active at the end

  /// "Won mission=0 kills=10 time=00:41 reward=300", "Undecided after 600 frames" or, when the bot
  /// did not play, "Stopped after 600 frames in scene Menu".
  std::string Line() const;
};

/// Runs the loaded scene for up to `maxFrames` frames, or until the platform is asked to quit. With
/// `autoplay` the bot plays every frame, and the run stops at the frame its mission's end shows.
/// `step` runs one frame (the caller decides its time and may queue scripted input first).
HeadlessRun PlayHeadless(engine::Engine& engine, bool autoplay, std::int64_t maxFrames,
                         const std::function<void()>& step);

}  // namespace game
