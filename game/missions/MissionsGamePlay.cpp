/*
 * Runs one mission of the battle scene from loading to its result panel. Start picks the catalogue
 * entry, loads its environment and starts the spawning routine, whose enemies report their deaths
 * to OnKill. Kills, enemy entries, the player's death and the clock can each decide the run; they
 * set completionStatus and then call MissionAccomplished, which stops spawning, clears the field
 * and starts Pass or Failed. MissionCompleted guards these paths, so the first decision stands. A
 * win moves the stored mission position on, and the replay and next buttons rely on that position
 * when they restart the level.
 */
#include "game/missions/MissionsGamePlay.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SceneLighting.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/audio/SFXManager.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/GamePlayManager.hpp"
#include "game/battle/PlayerController.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_ENUM(MissionsCompletionStatus, {"Won", 0}, {"Lost", 1}, {"Cancelled", 2}, {"Waiting", 3});

namespace {
// Mission i is played in the gameplay manager's environment i, which places the player at its
// "SpawnPoint" and sends enemies from the points under its "EnemiesPoints": a mission without
// all of that could only be found out by playing it. Scenes without a manager have nothing to
// compare.
std::string EnvironmentsDisagree(const MissionsGamePlay& run, const engine::LoadContext& ctx) {
  // Takes the first manager found among the loaded roots. The result is the text of the first
  // mismatch, or an empty string when missions and environments agree or there is nothing to
  // compare.
  const GamePlayManager* manager = nullptr;
  for (engine::GameObject* root : ctx.roots)
    if (!manager) manager = root->GetComponentInChildren<GamePlayManager>(true);
  const engine::Transform* container = manager ? manager->MissionsContainer.Get() : nullptr;
  if (!container || !run.missionsList) return "";
  const std::vector<MissionObject>& missions = run.missionsList->Missions;
  for (size_t i = 0; i < missions.size(); ++i) {
    const std::string mission = "mission " + std::to_string(i) + " (\"" + missions[i].MissionTitle + "\")";
    // Tested before Child(i), so the lookup stays in range. With 3 missions and 2 environments,
    // the loop stops at i = 2 and reports that the container holds 2 for 3. Surplus environments
    // pass, because the loop ends with the missions.
    if (i == container->ChildCount())
      return mission + " has no environment: the MissionsContainer \"" + container->Owner().Name() +
             "\" holds " + std::to_string(i) + " for " + std::to_string(missions.size()) + " missions";
    const engine::Transform& environment = container->Child(i);
    const std::string of = "the environment \"" + environment.Owner().Name() + "\" of " + mission;
    if (!environment.Find("SpawnPoint")) return of + " has no \"SpawnPoint\" child";
    const engine::Transform* points = environment.Find("EnemiesPoints");
    // With nowhere to come from no enemy comes, and the mission can be neither won nor lost.
    if (!points || points->ChildCount() == 0) return of + " has no enemy spawn point under \"EnemiesPoints\"";
  }
  return "";
}
}  // namespace

ENGINE_COMPONENT(MissionsGamePlay) {
  Field("KillsText", &MissionsGamePlay::KillsText);
  Field("EnteriesText", &MissionsGamePlay::EnteriesText);
  Field("TimerUI", &MissionsGamePlay::TimerUI);
  Field("TimerText", &MissionsGamePlay::TimerText);
  // The minimum of 0 keeps a negative delay out of the wait in Failed; DelayBeforePassUI has the
  // same limit for Pass.
  Field("DelayBeforeFailedUI", &MissionsGamePlay::DelayBeforeFailedUI).Min(0);
  Field("FailedUI", &MissionsGamePlay::FailedUI);
  Field("FailedUI_ReasonText", &MissionsGamePlay::FailedUI_ReasonText);
  Field("DelayBeforePassUI", &MissionsGamePlay::DelayBeforePassUI).Min(0);
  Field("PassUI", &MissionsGamePlay::PassUI);
  Field("PassUI_KillsText", &MissionsGamePlay::PassUI_KillsText);
  Field("PassUI_TimeText", &MissionsGamePlay::PassUI_TimeText);
  Field("PassUI_RewardText", &MissionsGamePlay::PassUI_RewardText);
  Field("Failed_MenuBtn", &MissionsGamePlay::Failed_MenuBtn);
  Field("Failed_ResetBtn", &MissionsGamePlay::Failed_ResetBtn);
  Field("Pass_MenuBtn", &MissionsGamePlay::Pass_MenuBtn);
  Field("Pass_ResetBtn", &MissionsGamePlay::Pass_ResetBtn);
  Field("Pass_NextBtn", &MissionsGamePlay::Pass_NextBtn);
  Field("skyboxMaterial", &MissionsGamePlay::skyboxMaterial);
  Field("ActivateTestMission", &MissionsGamePlay::ActivateTestMission);
  // Ties the check to the catalogue field, because it compares the catalogue with another object
  // of the scene and not with a value of this component.
  Field("missionsList", &MissionsGamePlay::missionsList).Linked(EnvironmentsDisagree);
  Field("missionIndex", &MissionsGamePlay::missionIndex);
  Field("OnPlayerDie", &MissionsGamePlay::OnPlayerDie);
  Field("OnPass", &MissionsGamePlay::OnPass);
  Field("OnFail", &MissionsGamePlay::OnFail);
  Method("StartMission", &MissionsGamePlay::StartMission);
  Method("RestartMission", &MissionsGamePlay::RestartMission);
  Method("CancelMission", &MissionsGamePlay::CancelMission);
}

namespace {
constexpr const char* kCurrentMissionKey = "currentMission";
// These statics point at a component and at an element of a catalogue's vector, so they must not
// be carried over to a time when those objects are gone.
const engine::StaticReset reset([] {
  MissionsGamePlay::CurrentMissionObject = nullptr;
  MissionsGamePlay::INSTENCE = nullptr;
  MissionRun::Playing = nullptr;
});

// An unset label is skipped, so callers can write any text without first checking that the scene
// has a place for it.
void SetText(engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->text = text;
}

std::string Ratio(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }
}  // namespace

// This is a position in the catalogue's list, 0 when nothing is stored. It names the mission to
// play next, so after a win it already differs from the mission that was just played.
int MissionsGamePlay::CurrentMissionIndex() { return PrefsStore::GetInt(kCurrentMissionKey, 0); }
void MissionsGamePlay::SetCurrentMissionIndex(int index) { PrefsStore::SetInt(kCurrentMissionKey, index); }

// Both parts are rounded down: 125.7 seconds gives 2 minutes and 5 seconds, "02:05". Hours are not
// split off, so 3725 seconds gives "62:05".
std::string MissionsGamePlay::Formatedtime(float seconds) {
  const long long minutes = static_cast<long long>(std::floor(seconds / 60.0f));
  const long long rest = static_cast<long long>(std::floor(std::fmod(seconds, 60.0f)));
  // Two 64-bit numbers of up to 20 characters, the colon and the terminator need 42 characters, so
  // the text fits.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, rest);
  return buf;
}

void MissionsGamePlay::Awake() {
  // The first run to wake keeps both static pointers; a later one leaves them as they are.
  if (INSTENCE) return;
  INSTENCE = this;
  Playing = this;
}

void MissionsGamePlay::OnEnable() {
  // Switched on again: count the deaths of the enemies still out (none on the first enable).
  for (const auto& o : SpawnedEnemies)
    if (EnemyController* enemy = o ? o->GetComponent<EnemyController>() : nullptr) ListenToDeath(*enemy);
}

// A run switched off or gone counts nothing: its enemies may outlive it.
void MissionsGamePlay::OnDisable() { enemyDeaths.clear(); }

// The handler captures this run, which is why its subscription is held in enemyDeaths and dropped
// in OnDisable. Entries that are no longer active are removed first, so the list does not grow
// with every enemy spawned during a long mission.
void MissionsGamePlay::ListenToDeath(EnemyController& enemy) {
  std::erase_if(enemyDeaths, [](const engine::Subscription& s) { return !s.Active(); });
  enemyDeaths.push_back(enemy.OnDie.Subscribe([this](EnemyController& e) { OnKill(e); }));
}

void MissionsGamePlay::Start() {
  if (!missionsList || missionsList->Missions.empty()) {
    engine::Log::Error("MissionsGamePlay on " + Owner().Name() +
                       ": the mission catalogue is missing or empty");
    return;
  }
  auto& missions = missionsList->Missions;
  const int count = static_cast<int>(missions.size());
  // A test run takes its position from the component's own missionIndex. The fallback below then
  // leaves the stored position alone, so testing with a bad index does not overwrite it.
  int position = ActivateTestMission ? missionIndex : CurrentMissionIndex();
  if (position < 0 || position >= count) {
    // The catalogue may have shrunk since the position was stored: play the first mission.
    engine::Log::Warning("stored mission " + std::to_string(position) +
                         " is not in the catalogue; playing mission 0");
    position = 0;
    if (!ActivateTestMission) SetCurrentMissionIndex(0);
  }
  // Points into the catalogue's own vector, so that vector must not be resized while the run uses
  // the entry. CancelMission sets both pointers back to null.
  CurrentMission = &missions[static_cast<size_t>(position)];
  CurrentMissionObject = CurrentMission;
  const MissionObject& m = *CurrentMission;

  ApplyLighting(m.AmbientLight);
  if (engine::GameObject* timer = TimerUI.Get()) timer->SetActive(m.MISSION_TIME());
  SetText(KillsText, Ratio(0, m.Kills));
  SetText(EnteriesText, Ratio(EnteriesCount, m.MaxEntriesToFail));
  if (m.MISSION_TIME()) SetText(TimerText, Formatedtime(playTime) + "/" + Formatedtime(m.MissionTime));
  // Wired before the manager is looked up, so the buttons are connected even when Start gives up
  // below. Their handlers look the manager up again at each click.
  UIButtonsFunctions();

  GamePlayManager* manager = GamePlayManager::INSTENCE.Get();
  if (!manager) {
    engine::Log::Error("MissionsGamePlay: the scene has no GamePlayManager");
    return;
  }
  // Must come before the spawn points are read, since they are looked up in the environment that
  // the manager holds as its current mission object.
  manager->LoadMission(m.index);
  engine::GameObject* env = manager->CurrentMissionObject.Get();
  engine::Transform* points = env ? env->GetTransform().Find("EnemiesPoints") : nullptr;
  SpawnPoints.clear();
  if (points)
    for (engine::Transform* p : points->Children()) SpawnPoints.emplace_back(p);
  // The routine indexes SpawnPoints and takes a remainder by its size, so it must not start with
  // an empty list.
  if (!SpawnPoints.empty()) StartRoutine(SpawnEnemiesWithDelay());
}

// Day and night both write the exposure and, where lighting is active, the ambient colour and fog,
// so no value from a previous mission shows through.
void MissionsGamePlay::ApplyLighting(bool day) {
  if (engine::SceneLighting* lighting = engine::SceneLighting::Active()) {
    lighting->ambientColor = day ? engine::Color{0.49f, 0.525f, 0.462f, 1} : engine::Color{0, 0, 0, 1};
    lighting->fog = !day;
  }
  if (skyboxMaterial) skyboxMaterial->SetFloat("_Exposure", day ? 0.9f : 0.04f);
}

engine::Routine MissionsGamePlay::SpawnEnemiesWithDelay() {
  for (;;) {
    // Checked again after each wait, because CancelMission may have cleared the pointers
    // meanwhile; the routine then ends before it touches the entry.
    if (!CurrentMissionObject || !CurrentMission) co_return;
    const MissionObject& m = *CurrentMission;
    const int K = m.Kills;
    // spawnCounter is a throttle, not a total of spawns. With K = 10 and no kills it climbs to 11,
    // and then nothing spawns until a kill lowers it.
    if (spawnCounter <= K && !m.EnemiesPrefabs.empty()) {
      const auto& kind = m.EnemiesPrefabs[static_cast<size_t>(
          engine::Random::Range(0, static_cast<int>(m.EnemiesPrefabs.size())))];
      engine::Transform* point = SpawnPoints[static_cast<size_t>(currentSpawnPointIndex)].Get();
      if (kind && point) {
        engine::GameObject& o = engine::Instantiate(*kind, point->Position(), point->Rotation());
        EnemyController* enemy = o.GetComponent<EnemyController>();
        // Disabled, the routine still runs; this enemy is heard once the run is enabled again.
        if (enemy && IsActiveAndEnabled()) ListenToDeath(*enemy);
        SpawnedEnemies.emplace_back(o);
      }
      // Spawn points are used in turn: with 3 points the index runs 0, 1, 2, 0. The index and the
      // counter advance even when the chosen prefab or point is empty, so one bad entry does not
      // hold the routine at the same place.
      currentSpawnPointIndex = (currentSpawnPointIndex + 1) % static_cast<int>(SpawnPoints.size());
      // From here kills lower spawnCounter, which makes room for more enemies. With K = 10 this
      // begins when the counter reaches 10 and ends once it is down to 5.
      if (++spawnCounter == K) waitForCounterToGoBack = true;
    }
    if (waitForCounterToGoBack && spawnCounter <= K / 2) waitForCounterToGoBack = false;
    co_await engine::WaitSeconds(engine::Random::Range(m.SpawnDelayMin, m.SpawnDelayMax));
  }
}

void MissionsGamePlay::OnKill(EnemyController&) {
  // MissionCompleted is already set when MissionAccomplished destroys the remaining enemies, so a
  // death reported from then on changes neither the count nor the result.
  if (!CurrentMissionObject || !CurrentMission || MissionCompleted) return;
  ++KillsCount;
  if (KillsCount >= CurrentMission->Kills) {
    completionStatus = MissionsCompletionStatus::Won;
    MissionAccomplished();
  } else if (waitForCounterToGoBack) {
    --spawnCounter;
  }
  // Runs after a deciding kill too, so the label ends on the full count, such as "10/10".
  UpdateUI();
}

void MissionsGamePlay::OnEnemyEnteredTheState(EnemyController& enemy) {
  // Once decided, a run counts nothing more: a late entry must not turn a win into a loss.
  if (!CurrentMissionObject || !CurrentMission || MissionCompleted) return;
  // An enemy counts once, however often it reports its entry. With MaxEntriesToFail at 3, it takes
  // three different enemies to lose the mission.
  for (const auto& e : EnteredEnemies)
    if (e.Get() == &enemy) return;
  EnteredEnemies.emplace_back(enemy);
  ++EnteriesCount;
  if (EnteriesCount >= CurrentMission->MaxEntriesToFail) {
    completionStatus = MissionsCompletionStatus::Lost;
    MissionAccomplished();
  }
  SetText(EnteriesText, Ratio(EnteriesCount, CurrentMission->MaxEntriesToFail));
}

void MissionsGamePlay::PlayerDie() {
  if (MissionCompleted) return;
  // Set before MissionAccomplished because Failed reads it, both to leave OnFail out and to choose
  // the reason text. OnPlayerDie is raised last, so its listeners find the run already decided.
  PlayerDied = true;
  completionStatus = MissionsCompletionStatus::Lost;
  MissionAccomplished();
  OnPlayerDie.Invoke();
}

// Releases the clock only: spawning begins in Start, and kills and entries count whether or not
// this has been called.
void MissionsGamePlay::StartMission() { MissionStarted = true; }

void MissionsGamePlay::Update() {
  // Kills-only missions keep the clock too, for the time shown on the success panel.
  if (CurrentMissionObject && CurrentMission && MissionStarted && !MissionCompleted) OnTime();
}

void MissionsGamePlay::OnTime() {
  if (!CurrentMissionObject || !CurrentMission || MissionCompleted) return;
  playTime += engine::Time::DeltaTime();
  if (!CurrentMission->MISSION_TIME()) return;
  // Refreshed before the limit is tested, so the label shows the final time when the clock decides
  // the run.
  UpdateUI();
  if (playTime >= CurrentMission->MissionTime) {
    // Out of time before the kill target: the mission is lost.
    completionStatus = MissionsCompletionStatus::Lost;
    MissionAccomplished();
  }
}

void MissionsGamePlay::UpdateUI() {
  if (!CurrentMission) return;
  if (CurrentMission->MISSION_TIME())
    SetText(TimerText, Formatedtime(playTime) + "/" + Formatedtime(CurrentMission->MissionTime));
  SetText(KillsText, Ratio(KillsCount, CurrentMission->Kills));
}

// References whose enemy is already gone are skipped. The throttle returns to 0 together with the
// list.
void MissionsGamePlay::DeleteAllSpawnedEnemies() {
  for (auto& e : SpawnedEnemies)
    if (engine::GameObject* o = e.Get()) engine::Destroy(*o);
  SpawnedEnemies.clear();
  spawnCounter = 0;
}

void MissionsGamePlay::MissionAccomplished() {
  // The order matters. The flag comes first so that nothing reported during the cleanup is
  // counted, and the routines are stopped before Failed or Pass starts, since stopping them
  // afterwards would end the result routine as well.
  MissionCompleted = true;
  StopAllRoutines();
  DeleteAllSpawnedEnemies();
  if (completionStatus == MissionsCompletionStatus::Lost)
    StartRoutine(Failed());
  else if (completionStatus == MissionsCompletionStatus::Won)
    StartRoutine(Pass());
}

engine::Routine MissionsGamePlay::Pass() {
  OnPass.Invoke();
  // One draw sets the rate for the whole run: 10 kills at a draw of 20 pay 200. The upper bound is
  // exclusive, as in the prefab draw of the spawning routine, so the + 1 makes kMaxRewardPerKill
  // itself possible.
  Reward = KillsCount * engine::Random::Range(20, MissionObject::kMaxRewardPerKill + 1);
  SetText(PassUI_KillsText, std::to_string(KillsCount));
  SetText(PassUI_RewardText, std::to_string(Reward));
  SetText(PassUI_TimeText, Formatedtime(playTime));
  {
    // The next position, the unlock and the reward are one win: stored together and before the wait,
    // so that leaving during it (or the process dying at any write) never keeps one part without the
    // others. A win the file cannot take now is kept and stored later. The panel only shows the reward.
    PrefsStore::Transaction win;
    UnlockNext();
    CurrencyManagement::Add(Currencies::Money, Reward);
    win.Commit();
  }
  if (GamePlayManager* manager = GamePlayManager::INSTENCE.Get())
    if (PlayerController* player = manager->CurrentPlayerController.Get()) player->LevelWinEffect();
  co_await engine::WaitSeconds(DelayBeforePassUI);
  if (engine::GameObject* panel = PassUI.Get()) panel->SetActive(true);
  if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySFX(SFXManager::MISSION_SUCCESS);
}

engine::Routine MissionsGamePlay::Failed() {
  // A player's death is announced through OnPlayerDie instead, so listeners of OnFail hear only of
  // losses by entries or time.
  if (!PlayerDied) OnFail.Invoke();
  SetText(FailedUI_ReasonText, FailureReason());
  co_await engine::WaitSeconds(DelayBeforeFailedUI);
  if (engine::GameObject* panel = FailedUI.Get()) panel->SetActive(true);
  if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySFX(SFXManager::MISSION_FAILED);
}

// A cancelled or still running mission reports false three times. The last value tells whether the
// result panel is open, so a win whose panel delay is still running gives true, true, false.
MissionOutcome MissionsGamePlay::Outcome() const {
  const bool won = completionStatus == MissionsCompletionStatus::Won;
  const bool decided = MissionCompleted && (won || completionStatus == MissionsCompletionStatus::Lost);
  const engine::GameObject* panel = (won ? PassUI : FailedUI).Get();
  return {decided, decided && won, decided && panel && panel->ActiveSelf()};
}

// Gives -1 before Start has chosen a mission and after CancelMission.
int MissionsGamePlay::PlayingIndex() const { return CurrentMissionObject ? CurrentMissionObject->index : -1; }

bool MissionsGamePlay::WonBefore() const {
  const int count = missionsList ? static_cast<int>(missionsList->Missions.size()) : 0;
  // A win unlocks the played index + 1, so any unlocked slot from 1 up is a sign of a win, while
  // slot 0 says nothing. The loop includes count itself because winning the last of 3 missions,
  // index 2, writes slot 3.
  for (int i = 1; i <= count; ++i)
    if (!missionsList->IsMissionLocked(i)) return true;
  return false;
}

bool MissionsGamePlay::Completed() const { return MissionCompleted; }

// The order ranks the causes: death first, then entries. What is left is the clock, the one other
// way to lose, so a new cause of loss needs its own test before the last line.
std::string MissionsGamePlay::FailureReason() const {
  if (PlayerDied) return "Your hero has fallen!";
  if (CurrentMission && EnteriesCount >= CurrentMission->MaxEntriesToFail)
    return "The enemies broke through!";
  return "Time is up!";
}

void MissionsGamePlay::UnlockNext() {
  if (!missionsList || !CurrentMission) return;
  const int count = static_cast<int>(missionsList->Missions.size());
  // Wraps at the end of the catalogue: with 5 missions, position 3 moves to 4 and position 4 to 0.
  // The lock below goes by the played mission's index instead and does not wrap.
  const int next = CurrentMissionIndex() + 1 < count ? CurrentMissionIndex() + 1 : 0;
  SetCurrentMissionIndex(next);
  missionsList->SetLock(CurrentMission->index + 1, false);
}

// Pass true after a win, where UnlockNext has moved the stored position on, and false after a
// loss, where it still names the played mission. With 5 missions, a replay of mission 1 turns 2
// back into 1, and a replay of mission 4 turns 0 back into 4. The position is written before the
// restart because Start reads it to choose the mission.
void MissionsGamePlay::PlayAgain(bool downTheIndex) {
  if (downTheIndex) {
    const int current = CurrentMissionIndex();
    const int count = missionsList ? static_cast<int>(missionsList->Missions.size()) : 0;
    // Undo UnlockNext's step, including its wrap from the last mission back to the first.
    if (current > 0)
      SetCurrentMissionIndex(current - 1);
    else if (CurrentMission && count > 0 && CurrentMission->index == count - 1)
      SetCurrentMissionIndex(count - 1);
  }
  if (GamePlayManager* manager = GamePlayManager::INSTENCE.Get()) manager->RestartLevel();
}

void MissionsGamePlay::NextMission() {
  // No position is set here, because UnlockNext stored the next one at the moment of the win;
  // restarting the level is enough to play it.
  if (GamePlayManager* manager = GamePlayManager::INSTENCE.Get()) manager->RestartLevel();
}

void MissionsGamePlay::RestartMission() {
  playTime = 0;
  MissionCompleted = false;
  MissionStarted = true;
}

// Clearing the pointers is what halts the run: kills, entries and the clock return early without
// them, and the spawning routine ends when its current wait is over. Enemies already out are left
// in place.
void MissionsGamePlay::CancelMission() {
  completionStatus = MissionsCompletionStatus::Cancelled;
  CurrentMissionObject = nullptr;
  CurrentMission = nullptr;
}

void MissionsGamePlay::UIButtonsFunctions() {
  // An unset button is skipped. The subscriptions are kept in buttonClicks because several of the
  // handlers capture this run.
  auto wire = [this](engine::Ref<engine::Button>& b, std::function<void()> fn) {
    if (b) buttonClicks.push_back(b->onClick.Subscribe(std::move(fn)));
  };
  auto menu = [] {
    if (GamePlayManager* m = GamePlayManager::INSTENCE.Get()) m->GoToMenu();
  };
  wire(Failed_MenuBtn, menu);
  wire(Failed_ResetBtn, [this] { PlayAgain(false); });
  wire(Pass_MenuBtn, menu);
  wire(Pass_ResetBtn, [this] { PlayAgain(true); });
  wire(Pass_NextBtn, [this] { NextMission(); });
}

}  // namespace game
