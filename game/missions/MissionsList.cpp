/*
 * Describes the mission records to the type registry, field by field, with the limits their values
 * have to meet, and keeps the lock of each mission in the preference store. Limits on a single
 * mission stand with MissionObject, while the one that spans the catalogue, index equal to
 * position, stands with MissionsList. The two lock methods build the same key from the number they
 * are given and do not check it against the catalogue.
 */
#include "game/missions/MissionsList.hpp"

#include <limits>

#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_ENUM(MissionsTypes, {"TIME_BASED", 0}, {"KILLS_ONLY", 1});
ENGINE_RECORD(MissionObject) {
  Field("MissionTitle", &MissionObject::MissionTitle);
  Field("MissionDetails", &MissionObject::MissionDetails);
  Field("MissionIcon", &MissionObject::MissionIcon);
  Field("TypeOfMission", &MissionObject::TypeOfMission);
  // The reward of a win must fit a balance.
  Field("Kills", &MissionObject::Kills)
      .Min(1)
      .Max(std::numeric_limits<int>::max() / MissionObject::kMaxRewardPerKill);
  // A time of 0 passes for KILLS_ONLY; the rule refuses it for TIME_BASED alone.
  Field("MissionTime", &MissionObject::MissionTime)
      .Min(0)
      .Rule([](const MissionObject& m) { return !m.MISSION_TIME() || m.MissionTime > 0; },
            "a TIME_BASED mission needs a time above 0");
  Field("EnemiesPrefabs", &MissionObject::EnemiesPrefabs).NotEmpty().NoneMissing();
  Field("SpawnDelayMin", &MissionObject::SpawnDelayMin).Min(0);
  // Equal bounds pass, as the defaults 1 and 1 do.
  Field("SpawnDelayMax", &MissionObject::SpawnDelayMax)
      .Rule([](const MissionObject& m) { return m.SpawnDelayMax >= m.SpawnDelayMin; },
            "must not be below SpawnDelayMin");
  Field("MaxEntriesToFail", &MissionObject::MaxEntriesToFail).Min(1);
  Field("AmbientLight", &MissionObject::AmbientLight);
  Field("index", &MissionObject::index).Min(0);
}
ENGINE_RECORD(MissionsList) {
  // Lock keys, environments and the current mission all count by position.
  // Without a mission the campaign would be won before it starts.
  Field("Missions", &MissionsList::Missions)
      .NotEmpty()
      .Rule(
          [](const MissionsList& l) {
            // Indices 0, 2 fail at i = 1, and so does a duplicate such as 0, 0.
            for (size_t i = 0; i < l.Missions.size(); ++i)
              if (l.Missions[i].index != static_cast<int>(i)) return false;
            return true;
          },
          "every mission's index must be its position in the list");
}

// Mission 0 has no exception here: it too reads locked until SetLock(0, false) has run.
bool MissionsList::IsMissionLocked(int missionIndex) const {
  return PrefsStore::GetBool(LockKey(missionIndex), true);
}

void MissionsList::SetLock(int missionIndex, bool locked) const {
  PrefsStore::SetBool(LockKey(missionIndex), locked);
}

}  // namespace game
