/*
 * Steps the engine one frame at a time until the frame limit, a quit request or the shown end of
 * the bot's mission, and words the result as one line for the caller.
 */
#include "game/bot/HeadlessPlay.hpp"

#include <string>

#include "engine/core/Scene.hpp"
#include "engine/platform/Platform.hpp"
#include "game/bot/AutoplayBot.hpp"
#include "game/missions/MissionsGamePlay.hpp"

namespace game {

std::string HeadlessRun::Line() const {
  using std::to_string;
  if (decided)
    return std::string(won ? "Won" : "Lost") + " mission=" + to_string(mission) +
           " kills=" + to_string(kills) + " time=" + MissionsGamePlay::Formatedtime(time) +
           " reward=" + to_string(reward);
  const std::string after = "after " + to_string(frames) + " frames";
  return autoplay ? "Undecided " + after : "Stopped " + after + " in scene " + scene;
}

HeadlessRun PlayHeadless(engine::Engine& engine, bool autoplay, std::int64_t maxFrames,
                         const std::function<void()>& step) {
  HeadlessRun r;
  r.autoplay = autoplay;
  AutoplayBot bot;
  while (r.frames < maxFrames && !engine.GetPlatform().QuitRequested()) {
    if (autoplay) bot.Drive(engine);
    step();
    // Counted before the outcome is looked at, so the frame that shows the mission's end is
    // included in `frames`.
    ++r.frames;
    // Without the bot this stays null and the outcome keeps its defaults, so a mission's end is
    // not read and the fields of the result keep their initial values.
    const MissionsGamePlay* run = autoplay ? MissionsGamePlay::INSTENCE.Get() : nullptr;
    const MissionOutcome outcome = run ? run->Outcome() : MissionOutcome{};
    if (!outcome.shown) continue;
    r.decided = true;
    r.won = outcome.won;
    r.mission = run->CurrentMission ? run->CurrentMission->index : -1;
    r.kills = run->KillsCount;
    r.time = run->playTime;
    r.reward = outcome.won ? run->Reward : 0;
    break;
  }
  r.scene = engine.ActiveScene().Name();
  return r;
}

}  // namespace game
