// The real gameplay scene in a window: what the player sees of the lane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TextMesh.hpp"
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
    o.buildList = {{"Menu", "scenes/menu.json"}, {"Game", "scenes/game.json"}};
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
  world->Engine().LoadScene("Game");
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

struct NightCase {
  std::string name;
  int mission;
  bool day;
};

void PrintTo(const NightCase& c, std::ostream* os) { *os << c.name; }

class GameLabels : public GameView, public ::testing::WithParamInterface<NightCase> {};

// The first enemy of a mission some 30 m down the lane, the frame held still: by day its health
// label shows white, at night the fog has swallowed it as it has the enemy's body.
TEST_P(GameLabels, NightFogHidesTheLabelsOfFarEnemies) {
  game::MissionsGamePlay::SetCurrentMissionIndex(GetParam().mission);
  world->Engine().LoadScene("Game");
  world->Step();
  game::EnemyController* enemy = nullptr;
  ASSERT_TRUE(world->Runner().StepUntil(
      [&] {
        const auto enemies = world->Engine().FindObjectsOfType<game::EnemyController>();
        enemy = enemies.empty() ? nullptr : enemies.front();
        return enemy && enemy->GetTransform().Position().z < 30;
      },
      60 * 60));
  world->Engine().SetTimeScale(0);
  Frame();
  const Camera& cam = *Camera::Main();
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const TextMesh& label = *enemy->healthText;
  const Vec3 p = cam.WorldToScreenPoint(label.GetTransform().Position(), screen);
  const float line = label.LineHeight() * cam.PixelsPerUnitAt(p.z, screen.y);
  const int white =
      CountNear(pixels, width, height, {p.x - line, p.y - line, 2 * line, 2 * line}, {255, 255, 255}, 40);
  if (GetParam().day)
    EXPECT_GT(white, 3) << "label " << p.z << " m away";
  else
    EXPECT_EQ(white, 0) << "label " << p.z << " m away";
}

INSTANTIATE_TEST_SUITE_P(Table, GameLabels,
                         ::testing::Values(NightCase{"Day", 0, true}, NightCase{"Night", 2, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
