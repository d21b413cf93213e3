#pragma once
// One SDL window with OpenGL shared by a test suite, a fresh engine per test drawing into it,
// and helpers to read what was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backends/gl/GlScreenshot.hpp"
#include "backends/sdl/SdlApp.hpp"
#include "engine/render/Rect.hpp"
#include "tests/support/World.hpp"

namespace engine {

inline constexpr int kWidth = 640, kHeight = 360;

struct Rgb {
  int r, g, b;
};

/// A window shape the menus must fit, in window points.
struct Shape {
  const char* name;
  int width, height;
};
/// 16:9 desktop, a 19.5:9 phone and a 4:3 tablet.
inline constexpr Shape kShapes[] = {{"16x9", 1280, 720}, {"19.5x9", 1560, 720}, {"4x3", 960, 720}};
inline void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
/// The test name of a shape's row: "Screen19_5x9".
inline std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
  std::string n = info.param.name;
  std::replace(n.begin(), n.end(), '.', '_');
  return "Screen" + n;
}

/// Opens `app` at `shape` (not resizable) and a fresh engine drawing into it, on `options` with
/// the window's platform and the saved game at `savePath` (one in memory when empty); null, with
/// the reason in `error`, where no window can be opened. Skip on null in SetUp or in the test body
/// itself: a skip inside a helper the body calls only returns from the helper, and the body would
/// go on with no world. ShapedWindow does it in SetUp.
inline std::unique_ptr<test::World> OpenShapedWorld(SdlApp& app, const Shape& shape, EngineOptions options,
                                                    std::string& error,
                                                    const std::filesystem::path& savePath = {}) {
  // X11 is what xvfb offers; a developer's own choice of driver stays.
  setenv("SDL_VIDEODRIVER", "x11", 0);
  WindowOptions w;
  w.width = shape.width;
  w.height = shape.height;
  w.resizable = false;
  if (!app.Open(w)) {
    error = "no window with OpenGL can be opened here (run under xvfb-run): " + app.Error();
    return nullptr;
  }
  options.platform = &app.Platform();
  auto world = std::make_unique<test::World>(options, savePath);
  app.Attach(world->Engine());
  return world;
}

/// A window of the row's shape and a fresh engine drawing into it (on Options()), opened before each
/// test; where no window can be opened the test is skipped in SetUp, so its body never runs.
class ShapedWindow : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    std::string error;
    world = OpenShapedWorld(app, GetParam(), Options(), error);
    if (!world) GTEST_SKIP() << error;
  }
  void TearDown() override {
    if (world) app.Detach(world->Engine());
    world.reset();
  }
  /// What the test's engine starts with; the platform is the window's.
  virtual EngineOptions Options() const { return {}; }

  SdlApp app;
  /// Null only when the test was skipped.
  std::unique_ptr<test::World> world;
};

// One window for the whole suite; each test gets a fresh engine drawing into it.
class GlWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // X11 is what xvfb offers; a developer's own choice of driver stays.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    app = std::make_unique<SdlApp>();
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.resizable = false;
    if (!app->Open(o)) {
      skipReason =
          "no window with OpenGL 3.3 / ES 3.0 can be opened here (run under xvfb-run): " + app->Error();
      app.reset();
    }
  }
  static void TearDownTestSuite() { app.reset(); }

  void SetUp() override {
    if (!app) GTEST_SKIP() << skipReason;
    EngineOptions o = Options();
    o.platform = &app->Platform();
    world = std::make_unique<test::World>(o);
    app->Attach(world->Engine());
  }
  void TearDown() override {
    if (world) app->Detach(world->Engine());
    world.reset();
  }

  // What the test's engine starts with; the platform is the window's.
  virtual EngineOptions Options() const { return {}; }

  // Steps the engine (which draws) and reads what was drawn, before any swap.
  void Frame(int frames = 1) {
    world->Step(frames);
    const Vec2 size = app->Window().DrawableSize();
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    pixels = GlScreenshot::ReadPixels(width, height);
  }
  // x, y in pixels from the bottom-left, like the engine's screen positions.
  Rgb At(int x, int y) const {
    const size_t i =
        (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Fraction of the screen's width or height, so the checks hold on high-DPI drawables too.
  Rgb AtFraction(float fx, float fy) const {
    return At(static_cast<int>(fx * static_cast<float>(width)),
              static_cast<int>(fy * static_cast<float>(height)));
  }

  static inline std::unique_ptr<SdlApp> app;
  static inline std::string skipReason;
  std::unique_ptr<test::World> world;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

#define EXPECT_RGB_NEAR(actual, er, eg, eb, tolerance)                                \
  do {                                                                                \
    const Rgb a_ = (actual);                                                          \
    EXPECT_NEAR(a_.r, er, tolerance) << "rgb " << a_.r << " " << a_.g << " " << a_.b; \
    EXPECT_NEAR(a_.g, eg, tolerance) << "rgb " << a_.r << " " << a_.g << " " << a_.b; \
    EXPECT_NEAR(a_.b, eb, tolerance) << "rgb " << a_.r << " " << a_.g << " " << a_.b; \
  } while (0)

// Counts pixels of `box` (pixels, bottom-left origin) close to `colour`.
inline int CountNear(const std::vector<std::uint8_t>& px, int width, int height, Rect box, Rgb colour,
                     int tolerance) {
  int count = 0;
  for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(height, static_cast<int>(box.YMax())); ++y)
    for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(width, static_cast<int>(box.XMax()));
         ++x) {
      const size_t i =
          (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      if (std::abs(px[i] - colour.r) <= tolerance && std::abs(px[i + 1] - colour.g) <= tolerance &&
          std::abs(px[i + 2] - colour.b) <= tolerance)
        ++count;
    }
  return count;
}

}  // namespace engine
