#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/missions/MissionsList.hpp"

namespace engine {
class Button;
class Image;
class Prefab;
class Text;
class Tween;
}  // namespace engine

namespace game {

class MissionUITile;

/// The mission selection screen: lists the catalogue as tiles (one every 0.25 s), shows the
/// selected mission in the details panel and starts it. The screen's scene wiring calls
/// GenerateMissions when the screen opens and ClearUITiles when it closes. Each opening starts on
/// the stored current mission (mission 0 when that is not in the catalogue); a tile the player
/// taps, also while the list is still coming in, stays selected, and START plays it.
class MissionsUIManager : public engine::Component {
 public:
  /// Seconds of game time between two tiles of a list build.
  static constexpr float kTileInterval = 0.25f;

  std::shared_ptr<MissionsList> missionsList;
  /// The container that tiles are created under, as its last children.
  engine::Ref<engine::Transform> UIParent;
  /// The tile template; its root carries a MissionUITile.
  std::shared_ptr<engine::Prefab> UITemplete;
  /// The details panel; nothing reads it.
  engine::Ref<engine::GameObject> MissionSelectionUI;
  /// Details panel: title, description and icon of the selected mission. Each object carries
  /// the Tween that is replayed on every selection.
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> DescriptionText;
  engine::Ref<engine::Image> ThumbnailImage;
  /// Interactable exactly when the selected mission is unlocked.
  engine::Ref<engine::Button> StartButton;
  /// Details panel: the kill target ("Kill 12 enemies").
  engine::Ref<engine::Text> KillsText;
  /// Details panel: the time badge, shown for timed missions only, and its "mm:ss" text.
  engine::Ref<engine::GameObject> TimerUI;
  engine::Ref<engine::Text> TimeText;

  /// The selected record (points into the catalogue); null until a mission is selected.
  MissionObject* CurrentMission = nullptr;
  /// CurrentMission's position in the catalogue; -1 when none is selected.
  int SelectedPosition() const;

  /// Selects the mission at catalogue position `index`; does nothing for any other number.
  void OnMissionSelect(int index);
  /// Marks tile `selected` (and no other) and shows CurrentMission in the details panel.
  void UpdateSelections(int selected);
  /// Only empties MissionsGamePlay::CurrentMissionObject.
  void GenerateTiles();
  /// Destroys every tile made so far.
  void ClearUITiles();
  /// Rebuilds the list: clears any tiles, unlocks mission 0, selects the stored current mission
  /// and adds one tile every 0.25 s. The build stops when the screen is hidden.
  void GenerateMissions();
  /// "mm:ss", minutes not capped.
  static std::string Formatedtime(float seconds);

 protected:
  void Start() override;

 private:
  engine::Routine BuildMissionTiles();
  void StartSelectedMission();
  /// The stored current mission when it is in the catalogue, else 0; -1 for an empty catalogue.
  int StoredPosition() const;

  engine::Ref<engine::Tween> TitleAnimation;
  engine::Ref<engine::Tween> DescriptionAnimation;
  engine::Ref<engine::Tween> ThumbnailAnimation;
  /// In catalogue order: position = mission position.
  std::vector<engine::Ref<MissionUITile>> MissionsTilesList;
  engine::RoutineId building = 0;
};

}  // namespace game
