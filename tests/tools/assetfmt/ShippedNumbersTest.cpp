// assetfmt writes a decimal as the shortest text that reads back as the same float, which is
// sound only while the game reads every decimal as a float. Here each decimal of every shipped
// prefab is moved to either end of the doubles that round to its float (so any double the file
// could hold, 0.40249999999999997 and 0.4025 alike), and the objects built from it must not
// differ by a bit from those built from the committed file.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/JsonFwd.hpp"
#include "game/GameScenes.hpp"
#include "tests/support/World.hpp"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Json;

std::vector<std::string> ShippedPrefabs() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(GATEHOLD_ASSET_DIR) / "prefabs"))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(fs::relative(entry.path(), GATEHOLD_ASSET_DIR).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

bool SameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The double farthest from `v` towards `toward` that still rounds to the same float as `v`.
double Edge(double v, float toward) {
  const float f = static_cast<float>(v), next = std::nextafter(f, toward);
  if (!std::isfinite(next)) return v;
  // The midpoint of two floats is a double; it rounds to the even one of the two.
  const double mid = (static_cast<double>(f) + static_cast<double>(next)) / 2;
  for (const double d : {mid, std::nextafter(mid, static_cast<double>(f))})
    if (SameFloat(static_cast<float>(d), f)) return d;
  return v;
}

// Every decimal in `j` moved to its edge towards `toward`; integers and everything else kept.
void MoveDecimals(Json& j, float toward) {
  if (j.is_number_float())
    j = Edge(j.get<double>(), toward);
  else if (j.is_structured())
    for (Json& child : j) MoveDecimals(child, toward);
}

// The numbers a built object and its children hold, as float bits, each named by object and field.
using Numbers = std::vector<std::string>;

void Add(Numbers& out, const std::string& what, std::initializer_list<float> values) {
  for (const float v : values) out.push_back(what + " " + std::to_string(std::bit_cast<std::uint32_t>(v)));
}
void Add(Numbers& out, const std::string& what, engine::Vec3 v) { Add(out, what, {v.x, v.y, v.z}); }

void AddComponent(Numbers& out, const std::string& at, const engine::Component& c) {
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
    Add(out, at + " collider centre", box->center);
    Add(out, at + " collider size", box->size);
  } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
    Add(out, at + " collider centre", sphere->center);
    Add(out, at + " collider radius", {sphere->radius});
  } else if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(&c)) {
    Add(out, at + " mesh size", mesh->size);
    Add(out, at + " mesh colour", {mesh->color.r, mesh->color.g, mesh->color.b, mesh->color.a});
  }
}

void AddObject(Numbers& out, const GameObject& o, const std::string& at) {
  const engine::Transform& t = o.GetTransform();
  Add(out, at + " position", t.LocalPosition());
  const engine::Quat q = t.LocalRotation();
  Add(out, at + " rotation", {q.w, q.x, q.y, q.z});
  Add(out, at + " scale", t.LocalScale());
  for (const auto& c : o.Components()) AddComponent(out, at, *c);
  for (const engine::Transform* child : t.Children())
    AddObject(out, child->Owner(), at + "/" + child->Owner().Name());
}

Numbers NumbersOf(const GameObject& o) {
  Numbers out;
  AddObject(out, o, o.Name());
  return out;
}

class ShippedNumbers : public ::testing::TestWithParam<std::string> {
 protected:
  ShippedNumbers() {
    engine::EngineOptions o;
    o.buildList = game::BuildList();
    world = std::make_unique<test::World>(o);
  }
  std::unique_ptr<test::World> world;
};

TEST_P(ShippedNumbers, AnyDoubleOfTheSameFloatBuildsTheSameObjects) {
  const std::string& file = GetParam();
  const std::string text = engine::Assets().ReadText(file);
  const Json read = Json::parse(text);
  const Numbers committed = NumbersOf(world->InstantiateText(text, file));
  for (const float toward : {-INFINITY, INFINITY}) {
    Json moved = read;
    MoveDecimals(moved, toward);
    if (moved == read) GTEST_SKIP() << "no decimal here moves";
    const Numbers built = NumbersOf(world->InstantiateText(moved.dump(), file));
    ASSERT_EQ(built.size(), committed.size()) << file;
    const auto [a, b] = std::mismatch(committed.begin(), committed.end(), built.begin());
    if (a != committed.end()) ADD_FAILURE() << file << ": " << *a << " is built as " << *b;
  }
}

INSTANTIATE_TEST_SUITE_P(Prefabs, ShippedNumbers, ::testing::ValuesIn(ShippedPrefabs()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
