// Designer values that make no sense for a mission are refused when the catalogue loads (or, for
// its environment, when the battle scene loads), with the file and the JSON path of the value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/JsonFwd.hpp"
#include "engine/scene/LoadContext.hpp"
#include "engine/scene/LoadError.hpp"
#include "game/missions/MissionsList.hpp"
#include "tests/support/World.hpp"

namespace {

// One broken catalogue and the text its load error must contain. The message is matched as a
// substring, so a row may leave out the file name and give only the JSON path and the reason.
struct BadMission {
  const char* name;
  const char* fields;  // replace or add to the fields of a sound mission record
  // Written without the outer braces, because Load adds them; an empty string becomes {} and
  // changes nothing.
  const char* message;
  // Rows that stop after message get null here, which makes Load write the two usual missions.
  const char* missions = nullptr;  // when given, the whole list instead of two sound missions
};

// Builds a small asset root on disk, so that the catalogue is read and checked by the real loader
// rather than by a stand-alone parser.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::path(test::TempPath("assets"));
    // The directories have to exist first: an ofstream does not create them, and it would fail
    // without an exception.
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_directories(root / "data");
    // The sound record names this prefab, so it must be there for a catalogue to load at all. The
    // temporary stream closes the file at the end of the statement.
    std::ofstream(root / "prefabs/grunt.json") << R"({"name": "Grunt"})";
    engine::EngineOptions o;
    o.assetRoot = root.string();
    world = std::make_unique<test::World>(o);
  }
  // A catalogue of two sound missions, the second with `fields` replacing or adding to its own.
  std::shared_ptr<game::MissionsList> Load(const std::string& fields, const char* missions = nullptr) {
    const engine::Json record = engine::Json::parse(
        R"({"MissionTitle": "Watch", "TypeOfMission": "KILLS_ONLY", "Kills": 8, "EnemiesPrefabs": ["prefabs/grunt.json"],
            "SpawnDelayMin": 1, "SpawnDelayMax": 2, "MaxEntriesToFail": 2})");
    // Both missions start from the same sound record, so a refusal can come only from what a row
    // changes.
    engine::Json first = record, second = record;
    // Each index is its position in the list, as the catalogue demands. They are set before the
    // row's fields are merged, which lets a row overwrite the second one.
    first["index"] = 0;
    second["index"] = 1;
    // update replaces keys that exist and adds those that don't. Only the second mission changes,
    // which is why the expected paths start with /Missions/1.
    second.update(engine::Json::parse("{" + fields + "}"));
    // Opening the stream truncates the file, and the temporary closes it at the end of the
    // statement, so the load below reads the complete text.
    std::ofstream(root / "data/missions.json")
        << R"({"Missions": )" << (missions ? missions : "[" + first.dump() + ", " + second.dump() + "]")
        << "}";
    return engine::Assets().Load<game::MissionsList>("data/missions.json");
  }
  std::filesystem::path root;
  // Held by pointer because the world can be made only in SetUp, once the asset root it is given
  // exists.
  std::unique_ptr<test::World> world;
};

class MissionRules : public Catalogue, public ::testing::WithParamInterface<BadMission> {};

// The control for the table below: it shows that the unchanged record loads. As a TEST_F it has no
// parameter, so it must not call GetParam.
TEST_F(MissionRules, ASoundCatalogueLoads) {
  auto list = Load("");
  ASSERT_EQ(list->Missions.size(), 2u);
  EXPECT_EQ(list->Missions[1].Kills, 8);
}

TEST_P(MissionRules, RefuseValuesThatMakeNoSense) {
  try {
    Load(GetParam().fields, GetParam().missions);
    // FAIL returns from the test without throwing, so the handler below does not see it.
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Two rows rest on 32-bit limits. 4294967304 is 2^32 + 8 and would wrap to a plausible 8, so the
// range must be checked before the value is narrowed. At 49 coins a kill, 43826196 kills pay
// 2147483604, which still fits below 2147483647, while one kill more pays 2147483653 and does not.
INSTANTIATE_TEST_SUITE_P(
    Table, MissionRules,
    ::testing::Values(
        BadMission{"NegativeKillTarget", R"("Kills": -3)",
                   "data/missions.json: /Missions/1/Kills: must be at least 1, got -3"},
        BadMission{"ZeroKillTarget", R"("Kills": 0)", "/Missions/1/Kills: must be at least 1, got 0"},
        BadMission{"KillTargetBeyondAnInt", R"("Kills": 4294967304)",
                   "/Missions/1/Kills: 4294967304 is out of range"},
        BadMission{"NoEnemies", R"("EnemiesPrefabs": [])", "/Missions/1/EnemiesPrefabs: must not be empty"},
        BadMission{"EmptyEnemyEntry", R"("EnemiesPrefabs": ["prefabs/grunt.json", null])",
                   "/Missions/1/EnemiesPrefabs: entry 1 is empty"},
        BadMission{"BlankEnemyPath", R"("EnemiesPrefabs": [""])",
                   "/Missions/1/EnemiesPrefabs/0: cannot load asset \"\": an empty asset path names no file"},
        BadMission{"NegativeDelay", R"("SpawnDelayMin": -1)",
                   "/Missions/1/SpawnDelayMin: must be at least 0, got -1"},
        BadMission{"DelayBeyondAFloat", R"("SpawnDelayMax": 1e300)",
                   "/Missions/1/SpawnDelayMax: 1e+300 is out of range"},
        BadMission{"DelayMinAboveMax", R"("SpawnDelayMin": 3, "SpawnDelayMax": 2.5)",
                   "/Missions/1/SpawnDelayMax: must not be below SpawnDelayMin"},
        BadMission{"NegativeEntryLimit", R"("MaxEntriesToFail": -1)",
                   "/Missions/1/MaxEntriesToFail: must be at least 1"},
        BadMission{"TimedMissionWithoutTime", R"("TypeOfMission": "TIME_BASED", "MissionTime": 0)",
                   "/Missions/1/MissionTime: a TIME_BASED mission needs a time above 0"},
        BadMission{"IndexNotItsPosition", R"("index": 5)",
                   "data/missions.json: /Missions: every mission's index must be its position in the list"},
        BadMission{"IndexNotAnInteger", R"("index": 1.5)",
                   "/Missions/1/index: expected an integer, got a number"},
        // The campaign would be won before it starts.
        BadMission{"NoMissions", "", "data/missions.json: /Missions: must not be empty", "[]"},
        // A win pays up to 49 coins a kill: more kills than that would pay a balance cannot hold.
        BadMission{"RewardBeyondABalance", R"("Kills": 43826197)",
                   "/Missions/1/Kills: must be at most 43826196, got 43826197"}),
    [](const auto& info) { return std::string(info.param.name); });

// The battle scene plays mission i in the i-th environment of its MissionsContainer.
struct BadEnvironments {
  const char* name;
  // The inside of a JSON array: one or more objects joined by commas, or an empty string for no
  // environments.
  const char* environments;  // the children of the MissionsContainer, for the catalogue's two missions
  const char* message;
};

class EnvironmentRules : public Catalogue, public ::testing::WithParamInterface<BadEnvironments> {
 protected:
  // Writes the sound catalogue first, because the scene names that file. MissionsGamePlay is the
  // second component of the second object, hence /objects/1/components/1 in the expected message.
  void LoadBattle(const std::string& environments) {
    Load("");
    world->LoadSceneText(R"({"objects": [{"name": "Missions", "children": [)" + environments + R"(]},
        {"name": "GameManager", "components": [{"type": "GamePlayManager", "MissionsContainer": "/Missions"},
          {"type": "MissionsGamePlay", "missionsList": "data/missions.json"}]}]})",
                         "battle.json");
  }
};

// The least an environment needs here: a SpawnPoint child and at least one child under
// EnemiesPoints.
constexpr const char* kPlayable =
    R"({"name": "Meadow", "active": false, "children": [{"name": "SpawnPoint"},
        {"name": "EnemiesPoints", "children": [{"name": "Point0"}]}]})";

// One environment for each of the two missions. The same text serves twice, so this also shows
// that equal names are accepted.
TEST_F(EnvironmentRules, AnEnvironmentForEveryMissionLoads) {
  EXPECT_NO_THROW(LoadBattle(std::string(kPlayable) + ", " + kPlayable));
}

TEST_P(EnvironmentRules, RefuseAMissionWithoutAPlayableEnvironment) {
  try {
    LoadBattle(GetParam().environments);
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// With one environment for two missions, mission 1 is the one reported; with none, mission 0 is.
// The last two rows also give a single environment, yet they expect the flaw in mission 0 and not
// the lack of a place for mission 1.
INSTANTIATE_TEST_SUITE_P(
    Table, EnvironmentRules,
    ::testing::Values(
        BadEnvironments{
            "MissionWithoutEnvironment", kPlayable,
            "battle.json: /objects/1/components/1/missionsList: mission 1 (\"Watch\") has no environment: "
            "the MissionsContainer \"Missions\" holds 1 for 2 missions"},
        BadEnvironments{"NoEnvironments", "", "/missionsList: mission 0 (\"Watch\") has no environment"},
        BadEnvironments{
            "EnvironmentWithoutSpawnPoint",
            R"({"name": "Bare", "children": [{"name": "EnemiesPoints", "children": [{}]}]})",
            "/missionsList: the environment \"Bare\" of mission 0 (\"Watch\") has no \"SpawnPoint\" child"},
        BadEnvironments{
            "EnvironmentWithoutEnemyPoints",
            R"({"name": "Open", "children": [{"name": "SpawnPoint"}, {"name": "EnemiesPoints"}]})",
            "/missionsList: the environment \"Open\" of mission 0 (\"Watch\") has no enemy spawn point "
            "under \"EnemiesPoints\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
