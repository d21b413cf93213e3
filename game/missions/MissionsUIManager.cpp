#include "game/missions/MissionsUIManager.hpp"

#include "engine/anim/Tween.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/missions/MissionTilesLayout.hpp"
#include "game/missions/MissionUITile.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/shell/LevelLoader.hpp"

namespace game {

ENGINE_COMPONENT(MissionsUIManager) {
  Field("missionsList", &MissionsUIManager::missionsList);
  Field("UIParent", &MissionsUIManager::UIParent);
  Field("UITemplete", &MissionsUIManager::UITemplete);
  Field("MissionSelectionUI", &MissionsUIManager::MissionSelectionUI);
  Field("TitleText", &MissionsUIManager::TitleText);
  Field("DescriptionText", &MissionsUIManager::DescriptionText);
  Field("ThumbnailImage", &MissionsUIManager::ThumbnailImage);
  Field("StartButton", &MissionsUIManager::StartButton);
  Field("KillsText", &MissionsUIManager::KillsText);
  Field("TimerUI", &MissionsUIManager::TimerUI);
  Field("TimeText", &MissionsUIManager::TimeText);
  Method("OnMissionSelect", &MissionsUIManager::OnMissionSelect);
  Method("UpdateSelections", &MissionsUIManager::UpdateSelections);
  Method("GenerateTiles", &MissionsUIManager::GenerateTiles);
  Method("ClearUITiles", &MissionsUIManager::ClearUITiles);
  Method("GenerateMissions", &MissionsUIManager::GenerateMissions);
}

namespace {

engine::Tween* TweenOn(const engine::Component* c) { return c ? c->GetComponent<engine::Tween>() : nullptr; }

std::string KillTarget(int kills) {
  return "Kill " + std::to_string(kills) + (kills == 1 ? " enemy" : " enemies");
}

}  // namespace

std::string MissionsUIManager::Formatedtime(float seconds) { return MissionsGamePlay::Formatedtime(seconds); }

void MissionsUIManager::Start() {
  if (engine::Button* start = StartButton.Get())
    start->onClick.AddListener([self = engine::Ref<MissionsUIManager>(this)] {
      if (self) self->StartSelectedMission();
    });
  TitleAnimation = TweenOn(TitleText.Get());
  DescriptionAnimation = TweenOn(DescriptionText.Get());
  ThumbnailAnimation = TweenOn(ThumbnailImage.Get());
  // The list build of the first opening may have selected already, and the player may have
  // tapped a tile since: that choice stands.
  if (SelectedPosition() < 0) OnMissionSelect(StoredPosition());
}

int MissionsUIManager::SelectedPosition() const {
  if (!missionsList || !CurrentMission) return -1;
  const std::vector<MissionObject>& all = missionsList->Missions;
  for (size_t i = 0; i < all.size(); ++i)
    if (&all[i] == CurrentMission) return static_cast<int>(i);
  return -1;
}

int MissionsUIManager::StoredPosition() const {
  if (!missionsList || missionsList->Missions.empty()) return -1;
  const int stored = MissionsGamePlay::CurrentMissionIndex();
  // A position stored by a longer catalogue (or written by hand) is no mission of this one.
  return stored >= 0 && stored < static_cast<int>(missionsList->Missions.size()) ? stored : 0;
}

void MissionsUIManager::StartSelectedMission() {
  const int position = SelectedPosition();
  if (position < 0) return;
  MissionsGamePlay::CurrentMissionObject = CurrentMission;
  // The run plays the stored position, so the choice made here has to be stored too.
  MissionsGamePlay::SetCurrentMissionIndex(position);
  if (LevelLoader* loader = LevelLoader::Manager.Get())
    loader->LoadLevel(1);
  else
    engine::Log::Error("MissionsUIManager on " + Owner().Name() +
                       ": no LevelLoader to open the gameplay scene");
}

void MissionsUIManager::OnMissionSelect(int index) {
  if (!missionsList || index < 0 || index >= static_cast<int>(missionsList->Missions.size())) return;
  CurrentMission = &missionsList->Missions[static_cast<size_t>(index)];
  UpdateSelections(index);
}

void MissionsUIManager::UpdateSelections(int selected) {
  for (size_t p = 0; p < MissionsTilesList.size(); ++p)
    if (MissionUITile* tile = MissionsTilesList[p].Get()) {
      if (static_cast<int>(p) == selected)
        tile->Select();
      else
        tile->Deselect();
    }
  if (!CurrentMission) return;
  const MissionObject& m = *CurrentMission;
  if (engine::Text* t = TitleText.Get()) t->text = m.MissionTitle;
  if (engine::Text* t = DescriptionText.Get()) t->text = m.MissionDetails;
  if (engine::Image* i = ThumbnailImage.Get()) i->sprite = m.MissionIcon;
  if (engine::Text* t = KillsText.Get()) t->text = KillTarget(m.Kills);
  if (m.MISSION_TIME())
    if (engine::Text* t = TimeText.Get()) t->text = Formatedtime(m.MissionTime);
  if (engine::GameObject* badge = TimerUI.Get()) badge->SetActive(m.MISSION_TIME());
  // Replayed from their first capture: rebuilding a tween that is still running would take
  // its half-way value as the resting one, and quick clicks would leave the panel askew.
  for (engine::Ref<engine::Tween>* anim : {&ThumbnailAnimation, &TitleAnimation, &DescriptionAnimation})
    if (engine::Tween* t = anim->Get()) t->Restart();
  if (engine::Button* start = StartButton.Get())
    start->interactable = !missionsList->IsMissionLocked(SelectedPosition());
}

void MissionsUIManager::GenerateTiles() { MissionsGamePlay::CurrentMissionObject = nullptr; }

void MissionsUIManager::ClearUITiles() {
  for (engine::Ref<MissionUITile>& tile : MissionsTilesList)
    if (MissionUITile* t = tile.Get()) engine::Destroy(t->Owner());
  MissionsTilesList.clear();
}

void MissionsUIManager::GenerateMissions() {
  // A second build while one runs (or before the tiles of the last opening were cleared) would
  // list every mission twice.
  if (building) StopRoutine(building);
  ClearUITiles();
  building = StartRoutine(BuildMissionTiles());
}

engine::Routine MissionsUIManager::BuildMissionTiles() {
  if (!missionsList || missionsList->Missions.empty()) co_return;
  if (!UITemplete || !UIParent) {
    engine::Log::Error("MissionsUIManager on " + Owner().Name() + ": UITemplete and UIParent must be set");
    co_return;
  }
  missionsList->SetLock(0, false);
  // Every opening starts on the stored mission; a tile tapped while the rest come in is the
  // player's choice and is kept to the end of the build.
  OnMissionSelect(StoredPosition());
  for (size_t i = 0; i < missionsList->Missions.size(); ++i) {
    MissionObject& m = missionsList->Missions[i];
    const int position = static_cast<int>(i);
    m.index = position;
    const bool locked = missionsList->IsMissionLocked(position);
    engine::Transform* parent = UIParent.Get();
    if (!parent) co_return;  // the container went away while the list was being built
    engine::GameObject& made = engine::Instantiate(*UITemplete, parent);
    MissionUITile* tile = made.GetComponent<MissionUITile>();
    if (!tile) {
      engine::Log::Error("MissionsUIManager on " + Owner().Name() + ": tile template " + UITemplete->Path() +
                         " has no MissionUITile");
      engine::Destroy(made);
      co_return;
    }
    if (engine::Button* b = tile->button.Get())
      b->onClick.AddListener([self = engine::Ref<MissionsUIManager>(this), position] {
        if (self) self->OnMissionSelect(position);
      });
    MissionsTilesList.push_back(tile);
    const std::string time = m.MISSION_TIME() ? Formatedtime(m.MissionTime) : std::string();
    tile->SetDetails(m.MissionTitle, m.MissionDetails, m.MissionIcon, time, locked);
    if (position == SelectedPosition())
      tile->Select();
    else
      tile->Deselect();
    // Placed at once, so the new tile is never drawn where the template put it.
    if (MissionTilesLayout* grid = parent->Owner().GetComponent<MissionTilesLayout>()) grid->Arrange();
    co_await engine::WaitSeconds(kTileInterval);
  }
}

}  // namespace game
