#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/ObjectSource.hpp"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

namespace game {

class PlayerController;

/// The four buttons of the pause panel.
struct UIButtonsClass {
  engine::Ref<engine::Button> PauseButton, Paused_ResumeBtn, Paused_RestartBtn, Paused_MenuBtn;
};

/// The gameplay scene's manager: switches on the mission's environment, places the chosen
/// player character at its spawn point, and runs pause, resume, restart and back-to-menu.
/// Escape (the phone's back key) works the pause as the pause button does. When the game loses
/// the player's attention (window focus, minimising, app in the background) it pauses as the
/// pause button would; only the player resumes. Once the run is won or lost nothing pauses it.
class GamePlayManager : public engine::Component {
 public:
  static constexpr const char* PLAYER_INDEX_KEY = "currentPlayer";
  /// The manager of the loaded gameplay scene. (Spelt as the game's code has always spelt it.)
  static inline engine::Ref<GamePlayManager> INSTENCE;

  bool ChangePositionInstead = false;  // true: move a character of the scene; false: instantiate
  std::vector<engine::ObjectSource> PlayerObjects;
  engine::Ref<engine::GameObject> PauseUI;
  UIButtonsClass UIButtons;
  engine::Ref<engine::Transform> MissionsContainer;  // one child per mission, in catalogue order
  engine::Ref<engine::GameObject> CurrentMissionObject;
  engine::Ref<PlayerController> CurrentPlayerController;
  bool IsPaused = false;

  /// Switches on environment `index` and places the player at its "SpawnPoint".
  void LoadMission(int index);
  /// The "SpawnPoint" child of the current environment, or nullptr.
  engine::Transform* GetCurrentSpawnPoint() const;
  /// Reloads the gameplay scene (through the scene loader when there is one).
  void RestartLevel();
  void GoToMenu();
  /// Opens or closes the pause panel; while it is open game time stands still and the sounds
  /// that were playing (music included) are held. It does not open once the run is decided
  /// (its outcome sequence and panel have the screen); closing always works.
  void PauseToggle();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int CurrentPlayerIndex() const;
  void SpawnPlayer(engine::Transform& spawnPoint);
  void OnFocusChanged(bool focused);
  void HoldSounds(bool hold);

  engine::Subscription focusListener;
  engine::Subscription backKey;
  std::vector<engine::Ref<engine::AudioSource>> heldSounds;  // paused by the pause panel

  std::vector<engine::Subscription> buttonClicks;  // the pause buttons, for this manager's lifetime
};

}  // namespace game
