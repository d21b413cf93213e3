/*
 * Sets up a mission's environment and player, and runs the pause state of the battle. Loading a
 * mission switches on one child of the missions container, then puts the chosen character at that
 * child's spawn point. The pause and resume buttons, the back key and a lost focus all go through
 * one toggle, which changes the panel, the time scale and the sounds together so that they cannot
 * disagree. Restart and menu leave the scene through the level loader when there is one.
 */
#include "game/battle/GamePlayManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/BackKey.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "game/battle/MissionRun.hpp"
#include "game/battle/PlayerController.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/LevelLoader.hpp"

namespace game {

ENGINE_RECORD(UIButtonsClass) {
  Field("PauseButton", &UIButtonsClass::PauseButton);
  Field("Paused_ResumeBtn", &UIButtonsClass::Paused_ResumeBtn);
  Field("Paused_RestartBtn", &UIButtonsClass::Paused_RestartBtn);
  Field("Paused_MenuBtn", &UIButtonsClass::Paused_MenuBtn);
}

ENGINE_COMPONENT(GamePlayManager) {
  Field("ChangePositionInstead", &GamePlayManager::ChangePositionInstead);
  Field("PlayerObjects", &GamePlayManager::PlayerObjects);
  Field("PauseUI", &GamePlayManager::PauseUI);
  Field("UIButtons", &GamePlayManager::UIButtons);
  Field("MissionsContainer", &GamePlayManager::MissionsContainer);
  Method("PauseToggle", &GamePlayManager::PauseToggle);
  Method("RestartLevel", &GamePlayManager::RestartLevel);
  Method("GoToMenu", &GamePlayManager::GoToMenu);
  Method("LoadMission", &GamePlayManager::LoadMission);
}

namespace {
const engine::StaticReset reset([] { GamePlayManager::INSTENCE = nullptr; });
}

void GamePlayManager::Awake() {
  if (!INSTENCE) INSTENCE = this;
}

void GamePlayManager::OnEnable() {
  focusListener = engine::Input::FocusChanged().Subscribe([this](bool focused) { OnFocusChanged(focused); });
  // The back key shares the toggle, so a second press resumes. It is held only while this
  // component is enabled.
  backKey = engine::BackKey::Get().Take([this] { PauseToggle(); });
}

void GamePlayManager::OnDisable() {
  focusListener.Reset();
  backKey.Reset();
}

// Coming back does not resume: the player may not be ready.
void GamePlayManager::OnFocusChanged(bool focused) {
  // The toggle flips the state, so without the IsPaused test losing focus during a pause would
  // resume the game.
  if (!focused && !IsPaused) PauseToggle();
}

void GamePlayManager::Start() {
  // Buttons the scene leaves unset are skipped. The subscriptions are stored because a click is
  // heard only as long as its subscription is held.
  auto wire = [this](engine::Ref<engine::Button>& b, std::function<void()> fn) {
    if (b) buttonClicks.push_back(b->onClick.Subscribe(std::move(fn)));
  };
  wire(UIButtons.PauseButton, [this] { PauseToggle(); });
  wire(UIButtons.Paused_ResumeBtn, [this] { PauseToggle(); });
  wire(UIButtons.Paused_RestartBtn, [this] { RestartLevel(); });
  wire(UIButtons.Paused_MenuBtn, [this] { GoToMenu(); });
  // The player may have left while the scene was loading: the mission starts paused then.
  if (!engine::Input::HasFocus()) OnFocusChanged(false);
}

int GamePlayManager::CurrentPlayerIndex() const {
  // With three characters the accepted range is 0 to 2. With none the bounds are 0 and -1, an
  // empty range, which is why SpawnPlayer checks the result again before indexing.
  return PrefsStore::GetInt(PLAYER_INDEX_KEY, 0, 0, static_cast<int>(PlayerObjects.size()) - 1);
}

engine::Transform* GamePlayManager::GetCurrentSpawnPoint() const {
  // Null either before a mission is loaded or when its environment has no "SpawnPoint";
  // LoadMission then places no player.
  engine::GameObject* env = CurrentMissionObject.Get();
  return env ? env->GetTransform().Find("SpawnPoint") : nullptr;
}

void GamePlayManager::LoadMission(int index) {
  engine::Transform* container = MissionsContainer.Get();
  if (!container) return;
  engine::Log::Info("Loading the Mission = " + std::to_string(index));
  // Missions are numbered by child order: twelve children accept 0 to 11. A refused index leaves
  // the current mission as it was.
  if (index < 0 || index >= static_cast<int>(container->ChildCount())) {
    engine::Log::Error("GamePlayManager: no environment for mission " + std::to_string(index));
    return;
  }
  engine::GameObject& env = container->Child(static_cast<size_t>(index)).Owner();
  CurrentMissionObject = env;
  env.SetActive(true);
  if (engine::Transform* spawn = GetCurrentSpawnPoint()) SpawnPlayer(*spawn);
}

void GamePlayManager::SpawnPlayer(engine::Transform& spawnPoint) {
  const int i = CurrentPlayerIndex();
  if (i < 0 || i >= static_cast<int>(PlayerObjects.size())) {
    engine::Log::Error("GamePlayManager: no player character at position " + std::to_string(i));
    return;
  }
  const engine::ObjectSource& source = PlayerObjects[static_cast<size_t>(i)];
  engine::GameObject* player = nullptr;
  // Either the character already in the scene is moved to the spawn point, or a new one is created
  // there from its prefab.
  if (ChangePositionInstead) {
    player = source.object.Get();
    if (player) {
      player->GetTransform().SetPosition(spawnPoint.Position());
      player->GetTransform().SetRotation(spawnPoint.Rotation());
    }
  } else if (source.prefab) {
    player = &engine::Instantiate(*source.prefab, spawnPoint.Position(), spawnPoint.Rotation());
  }
  // Becomes null when no character was found or it has no PlayerController, so an earlier player's
  // controller is not kept.
  CurrentPlayerController = player ? player->GetComponent<PlayerController>() : nullptr;
}

void GamePlayManager::PauseToggle() {
  // A decided run has nothing left to lose, and its outcome panel must not be covered.
  const MissionRun* run = MissionRun::Playing.Get();
  // Only pausing is blocked; a game already paused can still be resumed.
  if (!IsPaused && run && run->Completed()) return;
  IsPaused = !IsPaused;
  if (engine::GameObject* panel = PauseUI.Get()) panel->SetActive(IsPaused);
  engine::Time::SetTimeScale(IsPaused ? 0.0f : 1.0f);
  HoldSounds(IsPaused);
}

// Only the sources that were playing are held, so that resuming does not start music the
// settings had switched off.
void GamePlayManager::HoldSounds(bool hold) {
  if (hold) {
    // Pausing holds the sources one by one, and the list remembers which to release.
    for (engine::AudioSource* s : engine::Engine::Current().FindObjectsOfType<engine::AudioSource>())
      if (s->IsPlaying()) {
        s->Pause();
        heldSounds.emplace_back(*s);
      }
    return;
  }
  // A source destroyed during the pause gives null and is skipped. Clearing the list makes a
  // second release harmless, as when OnDestroy runs while nothing is held.
  for (auto& ref : heldSounds)
    if (engine::AudioSource* s = ref.Get()) s->UnPause();
  heldSounds.clear();
}

// Leaving the scene from the pause panel must not leave the surviving music held.
void GamePlayManager::OnDestroy() { HoldSounds(false); }

void GamePlayManager::RestartLevel() {
  const int index = engine::Engine::Current().ActiveScene().BuildIndex();
  if (LevelLoader* loader = LevelLoader::Manager.Get())
    loader->LoadLevel(index);
  else
    engine::SceneManager::LoadScene(index);
}

void GamePlayManager::GoToMenu() {
  // Index 0 is the menu by its place in BuildList, so reordering that list would change where this
  // leads.
  if (LevelLoader* loader = LevelLoader::Manager.Get())
    loader->LoadLevel(0);
  else
    engine::SceneManager::LoadScene(0);
}

}  // namespace game
