/*
 * Samples the player's input and the state of the battle once per rendered frame and logs a line
 * when the sample differs from the last logged one, or when a second has passed. Bullets are
 * counted first, by comparing those present now with those kept from the previous frame.
 */
#include "app/InputTrace.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/battle/BulletController.hpp"
#include "game/battle/GamePlayManager.hpp"
#include "game/battle/InputManager.hpp"
#include "game/battle/PlayerController.hpp"
#include "game/missions/MissionsGamePlay.hpp"

namespace app {
namespace {

// The outcome's name as scenes and data spell it.
const char* RunName(const game::MissionsGamePlay* run) {
  if (!run) return "none";
  // The name returned points into the registry's table. Sample compares it by address, not by
  // text, so it must stay in place between frames.
  if (const auto* names = engine::TypeRegistry::Get().FindEnum(typeid(game::MissionsCompletionStatus)))
    for (const auto& [name, value] : *names)
      if (value == static_cast<int>(run->completionStatus)) return name.c_str();
  return "?";
}

}  // namespace

void InputTrace::InstallIfRequested(engine::Engine& engine) {
  const char* v = std::getenv("GATEHOLD_INPUT_TRACE");
  if (v && *v) engine.System<InputTrace>();
}

void InputTrace::CountShots(engine::Engine& engine) {
  std::vector<engine::Ref<game::BulletController>> now;
  // With A and B kept from the last look and B and C found now, only C adds to shots_, and B and C
  // are kept for the next look.
  for (game::BulletController* b : engine.FindObjectsOfType<game::BulletController>()) {
    engine::Ref<game::BulletController> ref(b);
    const bool seen = std::any_of(seenBullets_.begin(), seenBullets_.end(),
                                  [&](const auto& old) { return old.SameObject(ref); });
    if (!seen) ++shots_;
    now.push_back(std::move(ref));
  }
  seenBullets_ = std::move(now);
}

void InputTrace::Render() {
  engine::Engine& engine = engine::Engine::Current();
  // Comes before the player test, so the list of seen bullets stays current even in frames that
  // log nothing.
  CountShots(engine);
  game::GamePlayManager* manager = game::GamePlayManager::INSTENCE.Get();
  game::PlayerController* player = manager ? manager->CurrentPlayerController.Get() : nullptr;
  if (!player) return;
  const float steer = game::InputManager::CurrentInput();
  // Reduces steering to -1, 0 or 1, so a mere change of strength does not trigger a line.
  const Sample s{(steer > 0) - (steer < 0),
                 game::InputManager::Attack(),
                 manager->IsPaused,
                 engine::Input::GetKeyDown(engine::Key::Escape),
                 shots_,
                 RunName(game::MissionsGamePlay::INSTENCE.Get())};
  const double now = engine::Time::RealtimeSinceStartup();
  // After a line at 10.0 s an unchanged sample stays quiet at 10.9 s and is logged at 11.0 s.
  if (s == last_ && lastLine_ >= 0 && now - lastLine_ < 1) return;
  last_ = s;
  lastLine_ = now;
  char line[200];
  std::snprintf(line, sizeof line,
                "input frame=%llu t=%.2f x=%.2f steer=%.2f fire=%d shots=%ld paused=%d escape=%d run=%s",
                static_cast<unsigned long long>(engine.FrameCount()), engine::Time::GameTime(),
                player->GetTransform().Position().x, steer, s.fire, s.shots, s.paused, s.escape, s.run);
  engine::Log::Info(line);
}

}  // namespace app
