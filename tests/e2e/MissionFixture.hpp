#pragma once
// The real gameplay scene on the headless backend, with helpers to play it.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SceneLighting.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/GamePlayManager.hpp"
#include "game/battle/PlayerController.hpp"
#include "game/bot/AutoplayBot.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "tests/support/GameOptions.hpp"
#include "tests/support/World.hpp"

namespace e2e {

using test::GameOptions;

class Mission : public ::testing::Test {
 protected:
  Mission() : world(GameOptions()) {}

  /// The catalogue the scene will use (shared, so changes here reach the run).
  game::MissionsList& Catalogue() { return *engine::Assets().Load<game::MissionsList>("data/missions.json"); }
  /// Opens the gameplay scene at mission `index` and runs its first frame.
  void Open(int index) {
    game::MissionsGamePlay::SetCurrentMissionIndex(index);
    engine::SceneManager::LoadScene("Game");
    world.Step();
  }
  game::MissionsGamePlay& Run() { return *game::MissionsGamePlay::INSTENCE; }
  game::GamePlayManager& Manager() { return *game::GamePlayManager::INSTENCE; }
  game::PlayerController& Player() { return *Manager().CurrentPlayerController; }
  std::string Label(engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  bool Shown(engine::Ref<engine::GameObject>& o) { return o && o->ActiveInHierarchy(); }
  /// The run's outcome in words ("playing", "decided won shown" ...), so a failure says what it was.
  std::string Outcome() {
    const game::MissionOutcome o = Run().Outcome();
    return std::string(o.decided ? "decided" : "playing") + (o.won ? " won" : "") + (o.shown ? " shown" : "");
  }

  /// Steps with the bot playing until `done` or `seconds` of game time.
  template <class F>
  bool PlayUntil(F done, float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (done()) return true;
      bot.Drive(world.Engine());
      world.Step();
    }
    return done();
  }
  /// Steps without input.
  template <class F>
  bool WaitUntil(F done, float seconds) {
    return world.Runner().StepUntil(done, static_cast<int>(seconds * 60));
  }
  /// A click on the centre of a button, as a player would.
  void Click(engine::Button& b) { world.Click(b.Owner()); }
  /// Escape (the phone's back key) pressed for one frame; let go at the next.
  void PressEscape() {
    auto& input = world.Engine().System<engine::InputState>();
    input.QueueKeyDown(engine::Key::Escape);
    world.Step();
    input.QueueKeyUp(engine::Key::Escape);
  }

  test::World world;
  game::AutoplayBot bot;
};

}  // namespace e2e
