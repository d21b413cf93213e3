// The real gameplay scene in a window: what the player sees of the lane.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/TextMetrics.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameScenes.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/GamePlayManager.hpp"
#include "game/battle/PlayerController.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "tests/window/GlWindow.hpp"

namespace engine {
namespace {

struct ViewCase {
  std::string name;
  int mission;  // a day or a night mission
  bool right;   // the slide end the character stands at
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class GameView : public GlWindow {
 protected:
  EngineOptions Options() const override {
    EngineOptions o;
    o.buildList = game::BuildList();
    return o;
  }
};

// The character at one end of its slide, the camera caught up with it, the frame held still.
// Every point of the lane and its kerbs up to a big enemy's height that is on screen looks the
// same with and without the kingdom, and the kingdom takes little of the screen.
class GameEnds : public GameView, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(GameEnds, KingdomLeavesTheLaneInViewAtBothSlideEnds) {
  const ViewCase& c = GetParam();
  game::MissionsGamePlay::SetCurrentMissionIndex(c.mission);
  engine::SceneManager::LoadScene("Game");
  world->Step();
  game::PlayerController& player = *game::GamePlayManager::INSTENCE->CurrentPlayerController;
  Transform& t = player.GetTransform();
  t.SetPosition({c.right ? player.RightBound : player.LeftBound, t.Position().y, t.Position().z});
  world->Step(180);
  world->Engine().SetTimeScale(0);
  Frame();
  const std::vector<std::uint8_t> withKingdom = pixels;
  world->Get("Kingdom").SetActive(false);
  Frame();

  const Camera& cam = *Camera::Main();
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  int samples = 0, inView = 0, covered = 0;
  for (float z = 0; z <= 44; z += 2)
    for (float x = -5.4f; x <= 5.45f; x += 0.6f)
      for (float y : {0.05f, 1.5f, 3.0f}) {
        ++samples;
        const Vec3 p = cam.WorldToScreenPoint({x, y, z}, screen);
        if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) continue;
        ++inView;
        const size_t i =
            (static_cast<size_t>(height - 1 - static_cast<int>(p.y)) * static_cast<size_t>(width) +
             static_cast<size_t>(p.x)) *
            4;
        for (size_t k = 0; k < 3; ++k)
          if (std::abs(withKingdom[i + k] - pixels[i + k]) > 24) {
            ++covered;
            break;
          }
      }
  int changed = 0;
  for (size_t i = 0; i < pixels.size(); i += 4)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(withKingdom[i + k] - pixels[i + k]) > 24) {
        ++changed;
        break;
      }
  EXPECT_GT(inView, samples * 9 / 10);
  EXPECT_EQ(covered, 0) << "of " << inView << " lane points on screen";
  // Only the low wall at the bottom edge: no tower looms over the side of the view.
  EXPECT_LT(changed, static_cast<int>(pixels.size() / 4 / 10)) << "pixels of the kingdom";
}

INSTANTIATE_TEST_SUITE_P(Table, GameEnds,
                         ::testing::Values(ViewCase{"DayLeft", 0, false}, ViewCase{"DayRight", 0, true},
                                           ViewCase{"NightLeft", 2, false}, ViewCase{"NightRight", 2, true}),
                         [](const auto& info) { return info.param.name; });

// CIE 1976 colour difference of two screen colours (sRGB, D65): about 2 is the smallest step
// an eye sees, 10 a plain difference, 50 the gap between green grass and a sand lane.
float DeltaE(const std::uint8_t* a, const std::uint8_t* b) {
  const auto lab = [](const std::uint8_t* p) {
    float v[3];
    for (int k = 0; k < 3; ++k) {
      const float c = static_cast<float>(p[k]) / 255;
      v[k] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    const float xyz[3] = {(0.4124f * v[0] + 0.3576f * v[1] + 0.1805f * v[2]) / 0.95047f,
                          0.2126f * v[0] + 0.7152f * v[1] + 0.0722f * v[2],
                          (0.0193f * v[0] + 0.1192f * v[1] + 0.9505f * v[2]) / 1.08883f};
    float f[3];
    for (int k = 0; k < 3; ++k) f[k] = xyz[k] > 0.008856f ? std::cbrt(xyz[k]) : 7.787f * xyz[k] + 16.0f / 116;
    return std::array<float, 3>{116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
  };
  const auto p = lab(a), q = lab(b);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// How far what `with` shows inside `box` stands out from what lies behind it in `without`: the
// mean colour difference over the pixels it covers; 0 when it covers none (nothing of it is seen).
float Contrast(const std::vector<std::uint8_t>& with, const std::vector<std::uint8_t>& without, int width,
               int height, Rect box) {
  double sum = 0;
  int covered = 0;
  for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(height, static_cast<int>(box.YMax())); ++y)
    for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(width, static_cast<int>(box.XMax()));
         ++x) {
      const size_t i =
          (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      const float d = DeltaE(&with[i], &without[i]);
      if (d < 2) continue;
      sum += d;
      ++covered;
    }
  return covered ? static_cast<float>(sum / covered) : 0;
}

struct LookCase {
  std::string name;
  int mission;
  bool night;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class EnemyLook : public GameView, public ::testing::WithParamInterface<LookCase> {};

// Colour differences (see DeltaE) an enemy and its health label keep where the player must read
// them, and under which the night's fog hides them where they appear.
constexpr float kBodySeen = 15, kLabelSeen = 20, kHidden = 10;

// Every kind of enemy a mission sends, on its first lane, the frame held still: the enemy against
// the lane behind it (the same frame without it) and its label against the enemy and the lane. By
// day both read all along the lane; at night the fog hides them where they appear and leaves them
// clear from mid-lane on, so that the player sees every enemy before it is a threat.
TEST_P(EnemyLook, EnemiesAndTheirLabelsReadFromMidLaneOn) {
  const LookCase& c = GetParam();
  game::MissionsGamePlay::SetCurrentMissionIndex(c.mission);
  engine::SceneManager::LoadScene("Game");
  world->Step();
  game::MissionsGamePlay& run = *game::MissionsGamePlay::INSTENCE;
  ASSERT_EQ(run.CurrentMission->AmbientLight, !c.night);
  // The opening hint, gone after a few seconds of play.
  world->Get("Canvas").GetTransform().Find("Banner")->Owner().SetActive(false);
  world->Engine().SetTimeScale(0);
  run.DeleteAllSpawnedEnemies();
  world->Step(30);  // the beacons' glows, which fade in with real time, have settled
  const Transform& point = *run.SpawnPoints[0];
  const float kingdom = world->Get("Kingdom").GetTransform().Position().z;
  const float far = point.Position().z, mid = (far + kingdom) / 2;
  for (const auto& kind : run.CurrentMission->EnemiesPrefabs)
    for (const float z : {mid, far}) {
      const Vec3 at{point.Position().x, 0, z};
      GameObject& enemy = Instantiate(*kind, at, point.Rotation());
      Frame(2);  // its first frame shows its health
      const std::vector<std::uint8_t> all = pixels;
      enemy.GetComponent<game::EnemyController>()->healthText->Owner().SetActive(false);
      Frame();
      const std::vector<std::uint8_t> bodyOnly = pixels;
      enemy.SetActive(false);
      Frame();
      // The screen box of the enemy and its label, with a margin.
      const Camera& cam = *Camera::Main();
      const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
      const Vec3 foot = cam.WorldToScreenPoint(at, screen);
      const float unit = cam.PixelsPerUnitAt(foot.z, screen.y);
      const Rect box{foot.x - 2 * unit, foot.y - unit, 4 * unit, 5 * unit};
      const float body = Contrast(bodyOnly, pixels, width, height, box);
      const float label = Contrast(all, bodyOnly, width, height, box);
      const std::string where = kind->Name() + " " + std::to_string(foot.z) + " m away";
      if (z == far && c.night) {
        EXPECT_LT(body, kHidden) << where;
        EXPECT_LT(label, kHidden) << where;
      } else {
        EXPECT_GE(body, kBodySeen) << where;
        EXPECT_GE(label, kLabelSeen) << where;
      }
      Destroy(enemy);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyLook,
                         ::testing::Values(LookCase{"Day0", 0, false}, LookCase{"Day6", 6, false},
                                           LookCase{"Day11", 11, false}, LookCase{"Night2", 2, true},
                                           LookCase{"Night5", 5, true}, LookCase{"Night7", 7, true},
                                           LookCase{"Night9", 9, true}, LookCase{"Night10", 10, true}),
                         [](const auto& info) { return info.param.name; });

// The gameplay scene's HUD and panels laid out at each window shape, with the game's own font.
class GameLayout : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    app = std::make_unique<SdlApp>();
    EngineOptions o;
    o.buildList = game::BuildList();
    std::string error;
    world = OpenShapedWorld(*app, GetParam(), o, error);
    if (!world) GTEST_SKIP() << error;
    game::MissionsGamePlay::SetCurrentMissionIndex(1);  // a timed mission: the timer shows too
    engine::SceneManager::LoadScene("Game");
    world->Step();
  }
  void TearDown() override {
    if (world) app->Detach(world->Engine());
    world.reset();
    app.reset();
  }
  GameObject& Canvas() { return world->Get("Canvas"); }
  GameObject& Child(GameObject& parent, const char* name) {
    return parent.GetTransform().Find(name)->Owner();
  }

  std::unique_ptr<SdlApp> app;
  std::unique_ptr<test::World> world;
};

// Reference units a label keeps from the edges of its button or box (a button's, half that from
// its icon).
constexpr float kButtonPadding = 20;

// Pixels of `t`'s lines as drawn in its rect: the widest line across, one font size per line.
Rect DrawnText(const Text& t) {
  const UiFrame frame = RectTransform::FrameOf(t.Owner());
  const Rect r = frame.ScreenRect();
  const float em = t.fontSize * frame.PixelScale();
  const std::vector<std::string> lines = t.LayoutLines(r.width, em);
  float w = 0;
  for (const std::string& line : lines) w = std::max(w, TextMetrics::MeasureWidth(line, em, t.bold));
  const float h = static_cast<float>(lines.size()) * em * t.lineSpacing;
  const int a = static_cast<int>(t.alignment);
  const float fx = static_cast<float>(a % 3) * 0.5f, fy = 1.0f - static_cast<float>(a / 3) * 0.5f;
  return {r.x + (r.width - w) * fx, r.y + (r.height - h) * fy, w, h};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

std::string Describe(const Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height) + "]";
}

// Every button of the battle's panels: its label clear of the button's edges and of its icon by
// a proper margin, the buttons apart from each other and inside their window on the screen.
TEST_P(GameLayout, PanelButtonLabelsKeepClearOfTheirEdges) {
  for (const char* panel : {"PausePanel", "PassPanel", "FailPanel"}) {
    GameObject& p = Child(Canvas(), panel);
    p.SetActive(true);
    world->Step();
    GameObject& window = Child(p, "Window");
    const Rect w = RectTransform::ScreenRectOf(window);
    const Vec2 screen = app->Platform().ScreenSize();
    EXPECT_TRUE(w.x >= 0 && w.y >= 0 && w.XMax() <= screen.x && w.YMax() <= screen.y) << panel << Describe(w);
    std::vector<Rect> buttons;
    for (Transform* child : window.GetTransform().Children()) {
      if (!child->Owner().GetComponent<Button>()) continue;
      const UiFrame frame = RectTransform::FrameOf(child->Owner());
      const Rect b = frame.ScreenRect();
      const std::string where = std::string(panel) + "/" + child->Owner().Name();
      EXPECT_TRUE(b.x >= w.x && b.y >= w.y && b.XMax() <= w.XMax() && b.YMax() <= w.YMax()) << where;
      for (const Rect& other : buttons) EXPECT_FALSE(Overlap(b, other)) << where;
      buttons.push_back(b);
      const float pad = kButtonPadding * frame.PixelScale();
      const Text* label = child->Owner().GetComponentInChildren<Text>();
      ASSERT_TRUE(label) << where;
      const Rect text = DrawnText(*label);
      EXPECT_GE(text.x, b.x + pad) << where;
      EXPECT_LE(text.XMax(), b.XMax() - pad) << where;
      EXPECT_GE(text.y, b.y + pad) << where;
      EXPECT_LE(text.YMax(), b.YMax() - pad) << where;
      for (Transform* part : child->Children())
        if (part->Owner().GetComponent<Image>()) {
          const Rect icon = RectTransform::ScreenRectOf(part->Owner());
          EXPECT_GE(text.x, icon.XMax() + pad / 2) << where << " against its icon " << Describe(icon);
        }
    }
    EXPECT_FALSE(buttons.empty()) << panel;
    p.SetActive(false);
  }
}

// The hint shown as a battle starts leaves every box of the HUD uncovered, and its text fits it.
TEST_P(GameLayout, TheOpeningHintCoversNoPartOfTheHud) {
  GameObject& hint = Child(Canvas(), "Banner");
  ASSERT_TRUE(hint.ActiveInHierarchy());
  const Rect h = RectTransform::ScreenRectOf(hint);
  for (const char* box : {"KillsBox", "EntriesBox", "HealthBox", "TimerUI", "PauseButton"}) {
    GameObject& b = Child(Canvas(), box);
    ASSERT_TRUE(b.ActiveInHierarchy()) << box;
    const Rect r = RectTransform::ScreenRectOf(b);
    EXPECT_FALSE(Overlap(h, r)) << box << " " << Describe(r) << " under the hint " << Describe(h);
  }
  const Vec2 screen = app->Platform().ScreenSize();
  EXPECT_TRUE(h.x >= 0 && h.y >= 0 && h.XMax() <= screen.x && h.YMax() <= screen.y) << Describe(h);
  const Text& text = *Child(hint, "BannerText").GetComponent<Text>();
  const Rect t = DrawnText(text);
  const float pad = kButtonPadding * RectTransform::FrameOf(hint).PixelScale();
  EXPECT_TRUE(t.x >= h.x + pad && t.XMax() <= h.XMax() - pad && t.y >= h.y + pad &&
              t.YMax() <= h.YMax() - pad)
      << Describe(t) << " in " << Describe(h);
}

// A new player's guided start keeps to free space beside every part of the HUD that shows, both
// while the opening hint is up and once it has gone, with its text and skip control inside it.
TEST_P(GameLayout, TheGuidedStartCoversNoPartOfTheHud) {
  game::MissionsGamePlay::SetCurrentMissionIndex(0);  // the one mission it teaches
  engine::SceneManager::LoadScene("Game");
  world->Step(2);
  GameObject& hint = Child(Child(Canvas(), "GuidedStart"), "Hint");
  const Vec2 screen = app->Platform().ScreenSize();
  for (const char* moment : {"under the opening hint", "after it"}) {
    ASSERT_TRUE(hint.ActiveInHierarchy()) << moment;
    const Rect h = RectTransform::ScreenRectOf(hint);
    EXPECT_TRUE(h.x >= 0 && h.y >= 0 && h.XMax() <= screen.x && h.YMax() <= screen.y)
        << moment << Describe(h);
    int shown = 0;
    for (const char* part : {"KillsBox", "EntriesBox", "HealthBox", "TimerUI", "PauseButton", "Banner"}) {
      GameObject& b = Child(Canvas(), part);
      const Rect r = RectTransform::ScreenRectOf(b);
      if (!b.ActiveInHierarchy() || r.width <= 0 || r.height <= 0) continue;
      ++shown;
      EXPECT_FALSE(Overlap(h, r)) << moment << ": " << part << " " << Describe(r) << " under " << Describe(h);
    }
    EXPECT_GE(shown, 4) << moment;
    const Rect label = DrawnText(*Child(hint, "Label").GetComponent<Text>());
    const Rect skip = RectTransform::ScreenRectOf(Child(hint, "SkipButton"));
    for (const Rect& inside : {label, skip})
      EXPECT_TRUE(inside.x >= h.x && inside.y >= h.y && inside.XMax() <= h.XMax() &&
                  inside.YMax() <= h.YMax())
          << moment << Describe(inside) << " in " << Describe(h);
    EXPECT_FALSE(Overlap(label, skip)) << moment;
    world->StepSeconds(3);  // the opening hint closes; nobody fires, so the guided start waits
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameLayout, ::testing::ValuesIn(kShapes), ShapeName);

}  // namespace
}  // namespace engine
