// Every scene, prefab and data file that ships under assets/ goes through the loader, so that a
// broken file fails here and not in a player's hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/render/Material.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameScenes.hpp"
#include "game/garage/PrefabsContainer.hpp"
#include "game/missions/MissionsList.hpp"
#include "tests/support/World.hpp"

namespace {

namespace fs = std::filesystem;

// Where each kind of data asset lives; a JSON file in none of these folders fails the test.
struct DataFolder {
  const char* folder;
  std::type_index type;
};
const DataFolder kDataFolders[] = {{"data/missions", typeid(game::MissionsList)},
                                   {"data/weapons", typeid(game::PrefabsContainer)},
                                   {"materials/", typeid(engine::Material)},
                                   {"animators/", typeid(engine::AnimatorController)},
                                   {"animations/", typeid(engine::AnimationClip)}};

std::vector<std::string> ShippedJson() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(GATEHOLD_ASSET_DIR))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(fs::relative(entry.path(), GATEHOLD_ASSET_DIR).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

class ShippedAssets : public ::testing::TestWithParam<std::string> {
 protected:
  ShippedAssets() {
    engine::EngineOptions o;
    o.buildList = game::BuildList();
    world = std::make_unique<test::World>(o);
  }
  std::unique_ptr<test::World> world;
};

TEST_P(ShippedAssets, LoadThroughTheLoader) {
  const std::string& file = GetParam();
  engine::Engine& e = world->Engine();
  try {
    if (file.starts_with("scenes/")) {
      const auto& scenes = game::BuildList();
      const auto listed =
          std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.path == file; });
      const int index = listed == scenes.end() ? -1 : e.BuildIndexOf(listed->name);
      if (index >= 0) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(index));
        world->Step(2);
        EXPECT_EQ(e.ActiveScene().BuildIndex(), index);
      } else {
        world->LoadSceneFile(file);  // a scene outside the build list (a test level)
      }
      EXPECT_GT(e.ObjectCount(), 0u);
    } else if (file.starts_with("prefabs/")) {
      auto prefab = engine::Assets().Load<engine::Prefab>(file);
      ASSERT_NE(prefab, nullptr);
      // A prefab may start hidden (a preview shown with its screen); its children are built either way.
      const engine::GameObject& made = engine::Instantiate(*prefab);
      EXPECT_EQ(made.ActiveSelf(), prefab->Root().value("active", true)) << file;
      world->Step();
    } else {
      const DataFolder* kind = nullptr;
      for (const DataFolder& d : kDataFolders)
        if (file.starts_with(d.folder)) kind = &d;
      ASSERT_NE(kind, nullptr) << file << ": no asset type is known for this folder; add it to kDataFolders";
      EXPECT_NE(engine::Assets().Load(kind->type, file), nullptr);
    }
  } catch (const std::exception& error) {
    FAIL() << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedAssets, ::testing::ValuesIn(ShippedJson()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
