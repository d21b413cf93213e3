/*
 * Checks the data side of rendering: how scene and material JSON becomes components, and what
 * those components answer when asked for colours, meshes, the main camera or the active lighting.
 * The fixture writes its material files to disk before it builds the world, so scenes loaded by a
 * test can name them by relative path. Tests then either load scene text or create objects in
 * code, and query the components directly or through the render system. Log output and the
 * renderer hook outlive a single statement, so tests that touch them put them back before they
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/Renderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SceneLighting.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/LoadError.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

// A world whose asset folder holds a material, so scenes can name it.
class RenderData : public ::testing::Test {
 protected:
  // The order matters: folder first, then the files, then the world that is given the folder as
  // its asset root. Each ofstream is a temporary, so it is flushed and closed at the end of its
  // statement, before a load can read the file.
  void SetUp() override {
    root = std::filesystem::path(test::TempPath("render-assets"));
    // An ofstream does not create missing folders; without this the writes below would fail
    // silently and the loads would find no files.
    std::filesystem::create_directories(root / "materials");
    std::ofstream(root / "materials/sky.json") << R"({"color": [1, 1, 1], "floats": {"_Exposure": 0.9}})";
    std::ofstream(root / "materials/glow.json")
        << R"({"color": [0.5, 1, 1, 0.5], "emission": [1, 0.5, 0, 1], "unlit": true, "floats": {"_Gain": 2}})";
    // Valid JSON with a string where a float belongs. It is harmless to tests that don't name it;
    // RenderDataErrors loads it to provoke the type error.
    std::ofstream(root / "materials/bad.json") << R"({"floats": {"_Exposure": "bright"}})";
    EngineOptions o;
    o.assetRoot = root.string();
    world = std::make_unique<test::World>(o);
  }
  RenderSystem& System() { return world->Engine().System<RenderSystem>(); }

  std::filesystem::path root;
  // Held by pointer because the world can be built only once SetUp has filled the asset folder.
  std::unique_ptr<test::World> world;
};

TEST_F(RenderData, DefaultsDrawSomethingSensible) {
  GameObject& o = world->Engine().CreateObject("o");
  const MeshRenderer& r = o.AddComponent<MeshRenderer>();
  EXPECT_EQ(r.shape, MeshShape::Box);
  EXPECT_EQ(r.size, Vec3(1));
  EXPECT_TRUE(r.visible);
  EXPECT_EQ(r.material, nullptr);
  const Camera& c = o.AddComponent<Camera>();
  EXPECT_TRUE(c.HasValidClip());
  EXPECT_TRUE(c.main);
  const TextMesh& t = o.AddComponent<TextMesh>();
  EXPECT_FLOAT_EQ(t.LineHeight(), 1.0f);
  EXPECT_EQ(t.anchor, TextAlignment::MiddleCenter);
  const SceneLighting& l = o.AddComponent<SceneLighting>();
  EXPECT_FALSE(l.fog);
  EXPECT_FLOAT_EQ(l.SkyExposure(), 1.0f);
}

// Uses values that differ from the defaults where it can, so a field the loader skipped shows up
// as a mismatch.
TEST_F(RenderData, SceneFileSetsEveryField) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Settings", "components": [{"type": "SceneLighting", "ambientColor": [0.2, 0.4, 0.6],
      "ambientIntensity": 0.5, "fog": true, "fogColor": [0, 0, 0.1], "fogDensity": 0.05,
      "skyTopColor": [0, 0, 1], "skyBottomColor": [0.5, 0.5, 1], "skyExposure": 0.7,
      "skyMaterial": "materials/sky.json", "sunDirection": [0, -1, 0], "sunColor": [1, 1, 0],
      "sunIntensity": 2}]},
    {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 50, "nearClip": 0.1,
      "farClip": 200, "clearColor": [0, 0, 0], "main": true}]},
    {"name": "Lamp", "components": [{"type": "MeshRenderer", "shape": "Cone", "size": [0.5, 2, 9],
      "color": [1, 0, 0, 1], "material": "materials/glow.json", "visible": false},
      {"type": "LensFlare", "brightness": 0.5, "color": [1, 0.8, 0.2], "fadeSpeed": 6}]},
    {"name": "Label", "components": [{"type": "TextMesh", "text": "100", "color": [1, 1, 1],
      "characterSize": 0.1, "fontSize": 40, "anchor": "LowerCenter", "bold": true}]}]})");

  const SceneLighting& l = world->Get<SceneLighting>("Settings");
  EXPECT_EQ(SceneLighting::Active(), &l);
  // Colour times intensity, with alpha left alone: 0.2, 0.4, 0.6 at 0.5 gives 0.1, 0.2, 0.3 and
  // alpha stays 1.
  EXPECT_EQ(l.Ambient(), (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_TRUE(l.fog);
  EXPECT_FLOAT_EQ(l.fogDensity, 0.05f);
  // The scene gives three numbers; the missing alpha is filled in as 1.
  EXPECT_EQ(l.skyTopColor, (Color{0, 0, 1, 1}));
  // The material's exposure wins over the plain field.
  EXPECT_FLOAT_EQ(l.SkyExposure(), 0.9f);
  EXPECT_EQ(l.sunDirection, Vec3(0, -1, 0));
  EXPECT_FLOAT_EQ(l.sunIntensity, 2.0f);

  const Camera& c = world->Get<Camera>("Main Camera");
  EXPECT_FLOAT_EQ(c.fieldOfView, 50.0f);
  EXPECT_FLOAT_EQ(c.nearClip, 0.1f);
  EXPECT_FLOAT_EQ(c.farClip, 200.0f);
  EXPECT_EQ(Camera::Main(), &c);

  const MeshRenderer& r = world->Get<MeshRenderer>("Lamp");
  EXPECT_EQ(r.shape, MeshShape::Cone);
  EXPECT_EQ(r.size, Vec3(0.5f, 2, 9));
  EXPECT_FALSE(r.visible);
  ASSERT_NE(r.material, nullptr);
  EXPECT_TRUE(r.material->unlit);
  EXPECT_EQ(r.material->emission, (Color{1, 0.5f, 0, 1}));
  EXPECT_FLOAT_EQ(r.material->GetFloat("_Gain"), 2.0f);
  // Renderer colour times material colour, channel by channel: (1, 0, 0, 1) x (0.5, 1, 1, 0.5) =
  // (0.5, 0, 0, 0.5). Alpha is multiplied too.
  EXPECT_EQ(r.DrawColor(), (Color{0.5f, 0, 0, 0.5f}));

  const LensFlare& f = world->Get<LensFlare>("Lamp");
  EXPECT_FLOAT_EQ(f.brightness, 0.5f);
  EXPECT_FLOAT_EQ(f.fadeSpeed, 6.0f);
  // Loading sets the target brightness but not the displayed one, which is still 0 as no step has
  // run.
  EXPECT_FLOAT_EQ(f.shown, 0.0f);

  const TextMesh& t = world->Get<TextMesh>("Label");
  EXPECT_EQ(t.text, "100");
  EXPECT_EQ(t.anchor, TextAlignment::LowerCenter);
  EXPECT_TRUE(t.bold);
  // 0.1 x 40 is 4, and the expected height is a tenth of that.
  EXPECT_FLOAT_EQ(t.LineHeight(), 0.4f);
}

TEST_F(RenderData, SharedMaterialCarriesFloatChangesToEveryUserButAnInstanceStaysApart) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Settings", "components": [{"type": "SceneLighting", "skyMaterial": "materials/sky.json"}]},
    {"name": "A", "components": [{"type": "MeshRenderer", "material": "materials/sky.json"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "material": "materials/sky.json"}]}]})");
  // A game component holding the same asset path gets the same material.
  auto sky = engine::Assets().Load<Material>("materials/sky.json");
  // Written through the test's own handle, yet the lighting and renderer A read 0.04 instead of
  // the file's 0.9, because they hold the same object rather than copies.
  sky->SetFloat("_Exposure", 0.04f);
  EXPECT_FLOAT_EQ(SceneLighting::Active()->SkyExposure(), 0.04f);
  MeshRenderer& a = world->Get<MeshRenderer>("A");
  MeshRenderer& b = world->Get<MeshRenderer>("B");
  EXPECT_FLOAT_EQ(a.material->GetFloat("_Exposure"), 0.04f);

  // From here A has a private copy, so the writes to it below must not reach B or the shared
  // asset.
  Material& own = a.InstanceMaterial();
  EXPECT_EQ(&own, &a.InstanceMaterial());  // made once
  own.SetFloat("_Exposure", 3);
  own.color = {1, 0, 0, 1};
  EXPECT_FLOAT_EQ(b.material->GetFloat("_Exposure"), 0.04f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 0.04f);
  EXPECT_EQ(b.DrawColor(), (Color{1, 1, 1, 1}));
  // The second argument is the fallback returned for a float the material doesn't have.
  EXPECT_FLOAT_EQ(own.GetFloat("_Missing", -1), -1.0f);

  // Pointing the renderer at a shared asset again and asking for an instance copies that asset.
  a.material = sky;
  EXPECT_NE(&a.InstanceMaterial(), sky.get());
}

// One scene that must be refused, and a piece of the error text it must produce.
struct BadRenderData {
  const char* json;
  const char* message;
};

// RenderData already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RenderDataErrors : public RenderData, public ::testing::WithParamInterface<BadRenderData> {};

// FAIL covers a load that wrongly succeeds. An exception of another type is not caught here, and
// gtest reports it as a failure.
TEST_P(RenderDataErrors, NameFileAndPlace) {
  try {
    world->LoadSceneText(GetParam().json, "level.json");
    FAIL() << "loaded without error";
  } catch (const LoadError& e) {
    // A substring match, so the row need not spell out what the loader puts around the message.
    // The full text is printed on a mismatch.
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Places are slash-separated paths with indexes from 0. For the bad material the path is one
// inside the material file, not the scene; for a material that can't be found it is the scene
// field that named it.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderDataErrors,
    ::testing::Values(
        BadRenderData{
            R"({"objects": [{"components": [{"type": "MeshRenderer", "shape": "Torus"}]}]})",
            "/objects/0/components/0/shape: unknown value \"Torus\" (one of: Box, Sphere, Cylinder, "
            "Capsule, Plane, Cone)"},
        BadRenderData{R"({"objects": [{"components": [{"type": "MeshRenderer", "size": [1, 1]}]}]})",
                      "/objects/0/components/0/size: expected an array of 3 numbers"},
        BadRenderData{
            R"({"objects": [{"components": [{"type": "MeshRenderer", "material": "materials/bad.json"}]}]})",
            "materials/bad.json: /floats/_Exposure: expected a number, got a string"},
        BadRenderData{
            R"({"objects": [{"components": [{"type": "MeshRenderer", "material": "materials/none.json"}]}]})",
            "/objects/0/components/0/material: cannot load asset \"materials/none.json\""},
        BadRenderData{R"({"objects": [{"components": [{"type": "TextMesh", "anchor": "Middle"}]}]})",
                      "/objects/0/components/0/anchor: unknown value \"Middle\""},
        BadRenderData{R"({"objects": [{"components": [{"type": "Camera", "near": 0.1}]}]})",
                      "/objects/0/components/0/near: unknown field of Camera"}));

TEST_F(RenderData, EqualShapesShareOneMeshAndChangesLookUpAnother) {
  world->LoadSceneText(R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "shape": "Sphere", "size": [2, 1, 1]}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "shape": "Sphere", "size": [2, 7, 3]}]},
    {"name": "C", "components": [{"type": "MeshRenderer", "shape": "Box", "size": [2, 7, 3]}]},
    {"name": "D", "components": [{"type": "MeshRenderer", "shape": "Plane", "size": [4, 9, 2]}]}]})");
  MeshRenderer& a = world->Get<MeshRenderer>("A");
  MeshRenderer& b = world->Get<MeshRenderer>("B");
  MeshRenderer& c = world->Get<MeshRenderer>("C");
  MeshRenderer& d = world->Get<MeshRenderer>("D");
  const CachedMesh* ma = a.GetMesh();
  ASSERT_NE(ma, nullptr);
  // A sphere only reads its diameter, so the unused components do not split the cache.
  EXPECT_EQ(ma, b.GetMesh());
  // Four renderers are loaded but the count is 1: a mesh enters the cache when GetMesh first asks
  // for it, not when the scene loads.
  EXPECT_EQ(System().Meshes().Count(), 1u);
  EXPECT_NEAR(ma->mesh.Bounds().Size().x, 2.0f, 1e-4f);

  const CachedMesh* mc = c.GetMesh();
  ASSERT_NE(mc, nullptr);
  EXPECT_NE(mc->id, ma->id);
  EXPECT_NEAR(mc->mesh.Bounds().Size().y, 7.0f, 1e-5f);
  // A plane takes its width from x and its depth from z, here 4 by 2.
  EXPECT_NEAR(d.GetMesh()->mesh.Bounds().Size().x, 4.0f, 1e-5f);
  EXPECT_NEAR(d.GetMesh()->mesh.Bounds().Size().z, 2.0f, 1e-5f);
  // One sphere, one box and one plane; asking for D's mesh twice added nothing.
  EXPECT_EQ(System().Meshes().Count(), 3u);

  // Resizing at run time takes the mesh of the new size; going back finds the first one again.
  a.size = {3, 1, 1};
  const CachedMesh* grown = a.GetMesh();
  EXPECT_NE(grown, ma);
  EXPECT_NEAR(grown->mesh.Bounds().Size().x, 3.0f, 1e-4f);
  a.shape = MeshShape::Cylinder;
  // The zero is accepted because a cylinder is described by x and y, its diameter and height; a
  // zero height is refused, as the next test shows.
  a.size = {1, 2, 0};
  EXPECT_NEAR(a.GetMesh()->mesh.Bounds().Size().y, 2.0f, 1e-5f);
  a.shape = MeshShape::Sphere;
  // Matches the first sphere's {2, 1, 1} since just the diameter counts. The pointer taken earlier
  // must still be valid after the cache has grown.
  a.size = {2, 0, 0};
  EXPECT_EQ(a.GetMesh(), ma);
}

// The refusal is remembered per shape and size, not per object: three lookups from two objects
// give one error, which names the object that asked first.
TEST_F(RenderData, RefusedSizeDrawsNothingAndLogsOnceNamingTheObject) {
  Log::SetEcho(false);
  // The log is shared, so lines left from earlier work would upset the count below.
  Log::Clear();
  world->LoadSceneText(R"({"objects": [
    {"name": "Flat", "components": [{"type": "MeshRenderer", "shape": "Cylinder", "size": [1, 0, 1]}]},
    {"name": "Flat too", "components": [{"type": "MeshRenderer", "shape": "Cylinder", "size": [1, 0, 1]}]}]})");
  EXPECT_EQ(world->Get<MeshRenderer>("Flat").GetMesh(), nullptr);
  EXPECT_EQ(world->Get<MeshRenderer>("Flat").GetMesh(), nullptr);
  EXPECT_EQ(world->Get<MeshRenderer>("Flat too").GetMesh(), nullptr);
  const auto& lines = Log::Lines();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }),
      1);
  EXPECT_TRUE(Log::Contains("MeshRenderer on \"Flat\": Cylinder size"));
  EXPECT_TRUE(Log::Contains("height"));
  Log::Clear();
  Log::SetEcho(true);
}

TEST_F(RenderData, MainCameraIsTheFirstEnabledMainOne) {
  Engine& e = world->Engine();
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& side = e.CreateObject("side").AddComponent<Camera>();
  side.main = false;
  // A camera not marked main is passed over even when it is the sole one.
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = e.CreateObject("first").AddComponent<Camera>();
  Camera& second = e.CreateObject("second").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  // Re-enabled, it queues behind the one that stayed on.
  first.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &second);
  // Deactivating the owner takes the camera out of the running just as disabling the component
  // does.
  second.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), &first);
  Destroy(first.Owner());
  // Destroy is deferred, so the step carries it out. That leaves one inactive camera and one not
  // marked main, hence null; the reference to the destroyed camera must not be used from here on.
  world->Step();
  EXPECT_EQ(Camera::Main(), nullptr);
  // The flag is read at each query, so flipping it works at once without re-enabling the camera.
  side.main = true;
  EXPECT_EQ(Camera::Main(), &side);
}

TEST_F(RenderData, ActiveLightingIsTheFirstEnabled) {
  Engine& e = world->Engine();
  EXPECT_EQ(SceneLighting::Active(), nullptr);
  SceneLighting& day = e.CreateObject("day").AddComponent<SceneLighting>();
  SceneLighting& night = e.CreateObject("night").AddComponent<SceneLighting>();
  EXPECT_EQ(SceneLighting::Active(), &day);
  day.Owner().SetActive(false);
  EXPECT_EQ(SceneLighting::Active(), &night);
}

TEST_F(RenderData, InvalidClipPlanesLogAndProjectWithDefaults) {
  Log::SetEcho(false);
  Log::Clear();
  GameObject& o = world->Engine().CreateObject("Eye");
  // Inactive while the bad value is set, because the planes are checked on activation. On an
  // active object the check would already have passed with the defaults.
  o.SetActive(false);
  Camera& c = o.AddComponent<Camera>();
  c.nearClip = 0;
  o.SetActive(true);
  EXPECT_TRUE(Log::Contains("Camera on \"Eye\": needs 0 < fieldOfView < 180 and 0 < nearClip < farClip"));
  const glm::mat4 p = c.ProjectionMatrix(2);
  // glm indexes columns first, so these are the two entries of a perspective matrix that depend on
  // the near and far planes.
  EXPECT_TRUE(std::isfinite(p[2][2]) && std::isfinite(p[3][2]));
  Log::Clear();
  Log::SetEcho(true);
}

// Records, at each render step, which renderers the render system lists.
class CountingRenderer : public Renderer {
 public:
  // Keeps the names of the latest frame while the frame count adds up. Sorting frees the
  // expectations from the order in which the system lists its renderers.
  void Draw(const RenderFrame&) override {
    ++frames;
    seen.clear();
    for (MeshRenderer* r : Engine::Current().System<RenderSystem>().MeshRenderers())
      seen.push_back(r->Owner().Name());
    std::sort(seen.begin(), seen.end());
  }
  int frames = 0;
  std::vector<std::string> seen;
};

TEST_F(RenderData, RenderStepHandsTheRendererOnlyLiveRenderers) {
  CountingRenderer counter;
  // The system is handed a plain pointer to a local, so it has to be unset before this test
  // returns; the world is torn down later.
  System().SetRenderer(&counter);
  world->LoadSceneText(R"({"objects": [
    {"name": "a", "components": [{"type": "MeshRenderer"}]},
    {"name": "b", "components": [{"type": "MeshRenderer"}]},
    {"name": "c", "active": false, "components": [{"type": "MeshRenderer"}]},
    {"name": "d", "components": [{"type": "MeshRenderer"}]},
    {"name": "e", "components": [{"type": "MeshRenderer", "enabled": false}]}]})");
  world->Step();
  EXPECT_EQ(counter.frames, 1);
  // Missing are c, whose object is inactive, and e, whose component is disabled.
  EXPECT_EQ(counter.seen, (std::vector<std::string>{"a", "b", "d"}));

  // Deferred destruction is flushed before the render step, so a destroyed object is never drawn.
  Destroy(world->Get("a"));
  world->Get("c").SetActive(true);
  world->Get("d").GetComponent<MeshRenderer>()->SetEnabled(false);
  // One step applies three changes: a is destroyed, c activated and d disabled, which leaves b and
  // c.
  world->Step();
  EXPECT_EQ(counter.seen, (std::vector<std::string>{"b", "c"}));

  System().SetRenderer(nullptr);
  // Steps still run with no renderer set, and the count stays at the two frames drawn before.
  world->Step(3);
  EXPECT_EQ(counter.frames, 2);
}

}  // namespace
}  // namespace engine
