// Designer values that make no sense for a gun, its upgrades or the outfits are refused when the
// data loads, with the file and the JSON path of the value: nothing the player buys may pay the
// player, no two guns may share what they are stored by, and every gun can hurt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/LoadError.hpp"
#include "engine/scene/Prefab.hpp"
#include "game/garage/PrefabsContainer.hpp"
#include "tests/support/World.hpp"

namespace {

// One change to a sound file: the value at a JSON pointer, as JSON text.
struct Patch {
  // Must be a key of the fixture's files map; Write looks it up with at(), which throws for an
  // unknown one.
  const char* file;
  // An index one past the end of an array appends, so "/Prefabs/2" adds a third entry to the list
  // of two.
  const char* pointer;
  // Parsed as JSON, so a string needs its own quotes inside the raw literal.
  const char* value;
};

// One refused load. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct BadGunData {
  const char* name;
  const char* load;  // data/... loads as the catalogue, anything else as a prefab
  std::vector<Patch> patches;
  // Has to occur somewhere in the error text, so a row may leave out the leading file name.
  const char* message;
};

// Weapon comes first and WeaponStats second, and the patches address them as /components/0 and
// /components/1, so their order matters. The name is pasted into the JSON unescaped and must not
// contain quotes or backslashes.
engine::Json Gun(const char* modelName, int price) {
  return engine::Json::parse(R"({"name": "Gun", "components": [
      {"type": "Weapon", "ModelName": ")" +
                             std::string(modelName) + R"(", "Price": )" + std::to_string(price) + R"(},
      {"type": "WeaponStats", "bulletSpeed": 24, "shootingRange": 60, "shootingRate": 1.6, "damage": 20}]})");
}

// Gives each test its own asset folder with sound data. A test calls Write first, even without
// patches, because SetUp puts the files only in memory, and then Load.
class WeaponRules : public ::testing::TestWithParam<BadGunData> {
 protected:
  void SetUp() override {
    root = std::filesystem::path(test::TempPath("assets"));
    // Opening a file for writing does not create its folder, so the folders that Write needs are
    // made here.
    std::filesystem::create_directories(root / "prefabs/guns");
    std::filesystem::create_directories(root / "data");
    // The sound versions, to be patched before they reach the disk. The Rifle's copy and the bare
    // template are in no list, so they do no harm until a patch names them.
    files = {
        {"prefabs/guns/pistol.json", Gun("Pistol", 0)},
        {"prefabs/guns/rifle.json", Gun("Rifle", 900)},
        {"prefabs/guns/rifle_copy.json", Gun("rifle", 1200)},  // the Rifle's storage key, in other letters
        {"prefabs/bare.json", engine::Json::parse(R"({"name": "Bare"})")},
        {"data/weapons.json",
         engine::Json::parse(R"({"Prefabs": ["prefabs/guns/pistol.json", "prefabs/guns/rifle.json"]})")},
        {"prefabs/garage.json", engine::Json::parse(R"({"name": "Garage", "components": [
             {"type": "Weapons", "Data": "data/weapons.json", "Upgrades": [
               {"TypeOfUpgrade": "Range", "PricePerUpgrade": 1000, "PercentageOnLevels": 20,
                "ExtraChargePerLevel": 100}]}]})")},
        {"prefabs/battle_gun.json", engine::Json::parse(R"({"name": "Player", "components": [
             {"type": "WeaponController", "bulletSpeed": 24, "shootingRange": 60, "shootingRate": 1.6,
              "damage": 20}]})")},
        {"prefabs/outfits.json", engine::Json::parse(R"({"name": "Outfits", "components": [
             {"type": "CustomizationController", "CapsList": [{"ID": "Cap", "ItemType": "Cap", "Price": 300}]}]})")},
    };
    // The World is created last and through a pointer, because its options need the asset root
    // worked out above.
    engine::EngineOptions o;
    o.assetRoot = root.string();
    world = std::make_unique<test::World>(o);
  }
  // Applies the patches in order, then writes out all files, changed or not, since a catalogue
  // load also reads the guns it lists.
  void Write(const std::vector<Patch>& patches) {
    for (const Patch& p : patches) {
      engine::Json& file = files.at(p.file);
      file[engine::Json::json_pointer(p.pointer)] = engine::Json::parse(p.value);
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // Load can read the file.
    for (const auto& [path, json] : files) std::ofstream(root / path) << json.dump();
  }
  // The asset type follows from the path. Loading the catalogue also loads and checks its guns,
  // which is how an error in rifle.json surfaces through data/weapons.json.
  void Load(const std::string& path) {
    auto& assets = engine::Assets();
    if (path.starts_with("data/"))
      assets.Load<game::PrefabsContainer>(path);
    else
      assets.Load<engine::Prefab>(path);
  }
  std::filesystem::path root;
  std::map<std::string, engine::Json> files;
  std::unique_ptr<test::World> world;
};

// The counterpart to the refusals: the unpatched files must load, or the table's errors could come
// from the base data instead of the patch. It is a TEST_F, so GetParam must not be used here.
TEST_F(WeaponRules, SoundDataLoads) {
  Write({});
  for (const char* path :
       {"data/weapons.json", "prefabs/garage.json", "prefabs/battle_gun.json", "prefabs/outfits.json"})
    EXPECT_NO_THROW(Load(path)) << path;
  // The free Pistol is among the two, so a price of 0 is accepted.
  EXPECT_EQ(engine::Assets().Load<game::PrefabsContainer>("data/weapons.json")->Prefabs.size(), 2u);
}

TEST_P(WeaponRules, RefuseValuesThatMakeNoSense) {
  Write(GetParam().patches);
  try {
    Load(GetParam().load);
    // Reached only if nothing was thrown. An exception of another type is not caught below and
    // fails the test as well.
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    // The full error text is printed on a mismatch, which shows whether another rule refused the
    // data first.
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Used both as the file to patch and, for the list and the garage, as the path to load. They must
// match the keys in SetUp.
constexpr const char* kRifle = "prefabs/guns/rifle.json";
constexpr const char* kList = "data/weapons.json";
constexpr const char* kGarage = "prefabs/garage.json";

// Each row breaks one value, so that just one rule can be the cause. The limits differ: prices and
// charges may be 0, range, rate and bullet speed must be above 0, and damage must be at least 1.
// Errors in a gun name the gun's file even when the catalogue was loaded. For the last level,
// 2000000000 + 900 + 3600000000 makes 5600000900, well over 2147483647. The lambda at the end
// names the tests after the rows instead of numbering them.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponRules,
    ::testing::Values(
        // What a gun costs.
        BadGunData{"NegativeGunPrice",
                   kList,
                   {{kRifle, "/components/0/Price", "-500"}},
                   "prefabs/guns/rifle.json: /components/0/Price: must be at least 0, got -500"},
        BadGunData{"EmptyGunName",
                   kList,
                   {{kRifle, "/components/0/ModelName", R"("")"}},
                   "prefabs/guns/rifle.json: /components/0/ModelName: must not be empty"},
        // What a gun does.
        BadGunData{"ZeroRange",
                   kList,
                   {{kRifle, "/components/1/shootingRange", "0"}},
                   "prefabs/guns/rifle.json: /components/1/shootingRange: must be above 0, got 0"},
        BadGunData{"NegativeRange",
                   kList,
                   {{kRifle, "/components/1/shootingRange", "-5"}},
                   "/components/1/shootingRange: must be above 0, got -5"},
        BadGunData{"ZeroRate",
                   kList,
                   {{kRifle, "/components/1/shootingRate", "0"}},
                   "/components/1/shootingRate: must be above 0, got 0"},
        BadGunData{"ZeroBulletSpeed",
                   kList,
                   {{kRifle, "/components/1/bulletSpeed", "0"}},
                   "/components/1/bulletSpeed: must be above 0, got 0"},
        BadGunData{"ZeroDamage",
                   kList,
                   {{kRifle, "/components/1/damage", "0"}},
                   "/components/1/damage: must be at least 1, got 0"},
        BadGunData{"BattleGunWithoutRange",
                   "prefabs/battle_gun.json",
                   {{"prefabs/battle_gun.json", "/components/0/shootingRange", "0"}},
                   "prefabs/battle_gun.json: /components/0/shootingRange: must be above 0, got 0"},
        BadGunData{"BattleGunWithoutDamage",
                   "prefabs/battle_gun.json",
                   {{"prefabs/battle_gun.json", "/components/0/damage", "-3"}},
                   "prefabs/battle_gun.json: /components/0/damage: must be at least 1, got -3"},
        // The list of guns.
        BadGunData{
            "NoGuns", kList, {{kList, "/Prefabs", "[]"}}, "data/weapons.json: /Prefabs: must not be empty"},
        BadGunData{"EmptyGunEntry", kList, {{kList, "/Prefabs/1", "null"}}, "/Prefabs: entry 1 is empty"},
        BadGunData{"SameGunTwice",
                   kList,
                   {{kList, "/Prefabs/2", R"("prefabs/guns/rifle.json")"}},
                   "data/weapons.json: /Prefabs: entry 2 (prefabs/guns/rifle.json) is the gun \"RIFLE\" of "
                   "entry 1 again"},
        BadGunData{"TwoGunsOneName",
                   kList,
                   {{kList, "/Prefabs/2", R"("prefabs/guns/rifle_copy.json")"}},
                   "data/weapons.json: /Prefabs: entry 2 (prefabs/guns/rifle_copy.json) is the gun \"RIFLE\" "
                   "of entry 1 again"},
        BadGunData{"TemplateThatIsNoGun",
                   kList,
                   {{kList, "/Prefabs/1", R"("prefabs/bare.json")"}},
                   "data/weapons.json: /Prefabs: entry 1 (prefabs/bare.json) has no Weapon component"},
        // What an upgrade level costs.
        BadGunData{
            "NegativeUpgradePrice",
            kGarage,
            {{kGarage, "/components/0/Upgrades/0/PricePerUpgrade", "-1"}},
            "prefabs/garage.json: /components/0/Upgrades/0/PricePerUpgrade: must be at least 0, got -1"},
        BadGunData{"NegativeShareOnLevels",
                   kGarage,
                   {{kGarage, "/components/0/Upgrades/0/PercentageOnLevels", "-20"}},
                   "/components/0/Upgrades/0/PercentageOnLevels: must be at least 0, got -20"},
        BadGunData{"NegativeChargePerLevel",
                   kGarage,
                   {{kGarage, "/components/0/Upgrades/0/ExtraChargePerLevel", "-100"}},
                   "/components/0/Upgrades/0/ExtraChargePerLevel: must be at least 0, got -100"},
        // 2000000000 + 9 × 100 + 20 × 180000000: the last level would wrap to a negative price.
        BadGunData{
            "LastLevelBeyondABalance",
            kGarage,
            {{kGarage, "/components/0/Upgrades/0/PricePerUpgrade", "2000000000"}},
            "/components/0/Upgrades/0/PricePerUpgrade: with these figures the last level would cost more "
            "than a balance can hold (2147483647)"},
        // What an outfit item costs.
        BadGunData{"NegativeOutfitPrice",
                   "prefabs/outfits.json",
                   {{"prefabs/outfits.json", "/components/0/CapsList/0/Price", "-300"}},
                   "prefabs/outfits.json: /components/0/CapsList/0/Price: must be at least 0, got -300"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
