#include "game/missions/MissionsList.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/persistence/FormatError.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_ENUM(MissionsTypes, {"TIME_BASED", 0}, {"KILLS_ONLY", 1});
ENGINE_RECORD(MissionObject) {
  Field("MissionTitle", &MissionObject::MissionTitle);
  Field("MissionDetails", &MissionObject::MissionDetails);
  Field("MissionIcon", &MissionObject::MissionIcon);
  Field("TypeOfMission", &MissionObject::TypeOfMission);
  Field("Kills", &MissionObject::Kills);
  Field("MissionTime", &MissionObject::MissionTime);
  Field("EnemiesPrefabs", &MissionObject::EnemiesPrefabs);
  Field("SpawnDelayMin", &MissionObject::SpawnDelayMin);
  Field("SpawnDelayMax", &MissionObject::SpawnDelayMax);
  Field("MaxEntriesToFail", &MissionObject::MaxEntriesToFail);
  Field("AmbientLight", &MissionObject::AmbientLight);
  Field("index", &MissionObject::index);
}
ENGINE_RECORD(MissionsList) { Field("Missions", &MissionsList::Missions); }

bool MissionsList::IsMissionLocked(int missionIndex) const {
  try {
    return PrefsStore::GetBool(LockKey(missionIndex), true);
  } catch (const FormatError& e) {
    // A mangled lock value must not stop the game; it reads as locked, as an absent one does.
    engine::Log::Error(e.what());
    return true;
  }
}

void MissionsList::SetLock(int missionIndex, bool locked) const {
  PrefsStore::SetBool(LockKey(missionIndex), locked);
}

}  // namespace game
