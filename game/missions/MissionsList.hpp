#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Prefab;
class Sprite;
}  // namespace engine

namespace game {

enum class MissionsTypes { TIME_BASED = 0, KILLS_ONLY = 1 };

/// One mission of the catalogue.
struct MissionObject {
  std::string MissionTitle;
  std::string MissionDetails;  // two to three lines for the selection screen
  std::shared_ptr<engine::Sprite> MissionIcon;
  MissionsTypes TypeOfMission = MissionsTypes::KILLS_ONLY;
  /// Most coins one kill of a won mission pays: the reward is the kills times 20 to this.
  static constexpr int kMaxRewardPerKill = 49;

  int Kills = 10;          // kill target
  float MissionTime = 60;  // seconds, timed missions only ("Required Time(Seconds)")
  std::vector<std::shared_ptr<engine::Prefab>> EnemiesPrefabs;
  float SpawnDelayMin = 1;  // seconds
  float SpawnDelayMax = 1;  // seconds
  int MaxEntriesToFail = 2;
  bool AmbientLight = false;  // day lighting when true
  int index = 0;              // position in the catalogue

  bool MISSION_TIME() const { return TypeOfMission == MissionsTypes::TIME_BASED; }
};

/// The mission catalogue, in the order missions are offered and unlocked; the data asset
/// assets/data/missions.json. Lock state lives in the preference store.
class MissionsList {
 public:
  std::vector<MissionObject> Missions;

  /// Locked unless "mission{index}" holds false; never-written keys read locked.
  bool IsMissionLocked(int missionIndex) const;
  void SetLock(int missionIndex, bool locked) const;
  static std::string LockKey(int missionIndex) { return "mission" + std::to_string(missionIndex); }
};

}  // namespace game
