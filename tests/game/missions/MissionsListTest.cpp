// Designer values that make no sense for a mission are refused when the catalogue loads, with
// the file and the JSON path of the value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/LoadContext.hpp"
#include "engine/scene/LoadError.hpp"
#include "game/missions/MissionsList.hpp"
#include "tests/support/World.hpp"

namespace {

// One catalogue row that must be refused. The message is searched for inside the exception's text,
// so a row may give just the part it cares about and leave out the file name or the "got" tail.
struct BadMission {
  const char* name;
  const char* fields;  // replace or add to the fields of a sound mission record
  const char* message;
};

class MissionRules : public ::testing::TestWithParam<BadMission> {
 protected:
  // The stand-alone asset root has to be filled before the world is made on it. The grunt prefab
  // is needed because the sound record refers to it; without that file even the sound catalogue
  // would fail to load.
  void SetUp() override {
    root = std::filesystem::path(test::TempPath("assets"));
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "prefabs/grunt.json") << R"({"name": "Grunt"})";
    engine::EngineOptions o;
    o.assetRoot = root.string();
    world = std::make_unique<test::World>(o);
  }
  // A catalogue of two sound missions, the second with `fields` replacing or adding to its own.
  std::shared_ptr<game::MissionsList> Load(const std::string& fields) {
    const engine::Json record = engine::Json::parse(
        R"({"TypeOfMission": "KILLS_ONLY", "Kills": 8, "EnemiesPrefabs": ["prefabs/grunt.json"],
            "SpawnDelayMin": 1, "SpawnDelayMax": 2, "MaxEntriesToFail": 2})");
    engine::Json first = record, second = record;
    first["index"] = 0;
    second["index"] = 1;
    // The row's text is wrapped in braces and merged over the record, so an empty string changes
    // nothing, a known key is overwritten and a new one such as MissionTime is added. The index is
    // set before the merge, which lets a row replace it too.
    second.update(engine::Json::parse("{" + fields + "}"));
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the load below reads it.
    std::ofstream(root / "data/missions.json")
        << R"({"Missions": [)" << first.dump() << ", " << second.dump() << "]}";
    return world->Engine().Assets().Load<game::MissionsList>("data/missions.json");
  }
  std::filesystem::path root;
  std::unique_ptr<test::World> world;
};

// Baseline for the table: with no field changed the same record loads, so a refusal there comes
// from the changed field.
TEST_F(MissionRules, ASoundCatalogueLoads) {
  auto list = Load("");
  ASSERT_EQ(list->Missions.size(), 2u);
  EXPECT_EQ(list->Missions[1].Kills, 8);
}

// FAIL records the failure and returns, so a catalogue that loads by mistake never reaches the
// message check.
TEST_P(MissionRules, RefuseValuesThatMakeNoSense) {
  try {
    Load(GetParam().fields);
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The kill target 4294967304 is 2^32 + 8: cut to 32 bits it would become 8, the sound record's own
// value, so a silent wrap would look valid. Rows about a relation set both sides, as with a
// minimum of 3 over a maximum of 2.5.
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
                   "/Missions/1/index: expected an integer, got a number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
