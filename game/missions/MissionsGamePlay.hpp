#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/EventList.hpp"
#include "game/battle/MissionRun.hpp"
#include "game/missions/MissionsCompletionStatus.hpp"
#include "game/missions/MissionsList.hpp"

namespace engine {
class Button;
class Material;
class Text;
}  // namespace engine

namespace game {

class EnemyController;

/// How a mission run stands, for whoever waits for its end (the bots, the headless run, tests).
struct MissionOutcome {
  bool decided = false;  // won or lost: no kill, entry or second counts any more
  bool won = false;      // decided, and won
  bool shown = false;    // decided, and its success or failure panel is up where the player sees it
};

/// The mission run controller of the gameplay scene: sets the mission up on its first frame,
/// spawns its enemies, counts kills, entries and time, and ends the run with the success or
/// failure sequence. It drives the battle (the scene manager, the enemies, the character); the
/// battle reaches it only as the MissionRun it is.
class MissionsGamePlay : public MissionRun {
 public:
  /// The record being played, shared across scenes; null when none. Points into the catalogue.
  static inline MissionObject* CurrentMissionObject = nullptr;
  /// The controller of the loaded gameplay scene. (Spelt as the game's code has always spelt it.)
  static inline engine::Ref<MissionsGamePlay> INSTENCE;
  /// Position of the mission to play ("currentMission", 0 when absent).
  static int CurrentMissionIndex();
  static void SetCurrentMissionIndex(int index);
  /// "mm:ss": whole minutes (not capped) and whole seconds, each at least two digits. (Spelt so
  /// on purpose: designer calls name it.)
  static std::string Formatedtime(float seconds);

  int spawnCounter = 0;
  bool waitForCounterToGoBack = false;
  engine::Ref<engine::Text> KillsText;
  engine::Ref<engine::Text> EnteriesText;  // spelt as scene files spell the field: keep it
  engine::Ref<engine::GameObject> TimerUI;
  engine::Ref<engine::Text> TimerText;
  float DelayBeforeFailedUI = 1;  // seconds
  engine::Ref<engine::GameObject> FailedUI;
  /// The failure panel's line saying what ended the run; optional.
  engine::Ref<engine::Text> FailedUI_ReasonText;
  float DelayBeforePassUI = 1;  // seconds
  engine::Ref<engine::GameObject> PassUI;
  engine::Ref<engine::Text> PassUI_KillsText, PassUI_TimeText, PassUI_RewardText;
  engine::Ref<engine::Button> Failed_MenuBtn, Failed_ResetBtn, Pass_MenuBtn, Pass_ResetBtn, Pass_NextBtn;
  std::shared_ptr<engine::Material> skyboxMaterial;
  MissionObject* CurrentMission = nullptr;
  int KillsCount = 0;
  int EnteriesCount = 0;
  float playTime = 0;  // seconds of play since StartMission, on every kind of mission
  int Reward = 0;
  bool ActivateTestMission = false;
  std::shared_ptr<MissionsList> missionsList;
  int missionIndex = 0;
  engine::EventList OnPlayerDie, OnPass, OnFail;
  bool MissionCompleted = false;
  bool MissionStarted = false;
  MissionsCompletionStatus completionStatus = MissionsCompletionStatus::Waiting;
  int currentSpawnPointIndex = 0;
  std::vector<engine::Ref<engine::Transform>> SpawnPoints;
  std::vector<engine::Ref<engine::GameObject>> SpawnedEnemies;
  std::vector<engine::Ref<EnemyController>> EnteredEnemies;
  bool PlayerDied = false;

  void OnKill(EnemyController& enemy);
  void OnEnemyEnteredTheState(EnemyController& enemy) override;
  void PlayerDie() override;
  /// Lets the timer run; the scene binds it to the moment play begins.
  void StartMission();
  void OnTime();
  void DeleteAllSpawnedEnemies();
  void MissionAccomplished();
  void RestartMission();
  void CancelMission();
  void PlayAgain(bool downTheIndex);
  void NextMission();
  void UnlockNext();
  /// Where the run stands now: the one answer to "is it won or lost, and does the player see it".
  MissionOutcome Outcome() const;
  /// The position of CurrentMissionObject, the record shared across scenes; -1 while it is null.
  int PlayingIndex() const override;
  /// A mission after the first is unlocked, or the last one was won: only a win unlocks them.
  bool WonBefore() const override;
  /// MissionCompleted.
  bool Completed() const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine SpawnEnemiesWithDelay();
  engine::Routine Pass();
  engine::Routine Failed();
  void UpdateUI();
  /// What lost the run, for the failure panel: the character's death, the entries, or the clock.
  std::string FailureReason() const;
  void UIButtonsFunctions();
  void ApplyLighting(bool day);
  void ListenToDeath(EnemyController& enemy);

  std::vector<engine::Subscription> enemyDeaths;   // held only while enabled
  std::vector<engine::Subscription> buttonClicks;  // the panel buttons, for this run's lifetime
};

}  // namespace game
