/*
 * Plays the missions screen in a stepped world and checks what the player sees: the timed build of
 * the tile list, selection, locks, starting a battle, reopening, odd stored values and the layout
 * at several screen shapes. The fixture loads a small scene, and Open and Close pair the screen's
 * activation with the calls that build and clear its tiles. Tiles arrive over game time, so tests
 * step until the build is over before they collect tile pointers, and collect them again after a
 * close or a rebuild. Locks, the stored mission and a replaced catalogue are set before Open,
 * because the list and the details panel are built from them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/anim/Tween.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/LoadError.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "game/missions/MissionUITile.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/missions/MissionsUIManager.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/LevelLoader.hpp"
#include "tests/support/GameOptions.hpp"
#include "tests/support/World.hpp"

using game::MissionsGamePlay;
using game::MissionsUIManager;
using game::MissionUITile;

namespace {

// The screen as the menu holds it: inactive under a canvas, beside the scene loader. The two
// hooks call the screen's methods by name, as the menu's show and hide events do.
constexpr const char* kScene = R"({"objects": [
  {"name": "LevelLoader", "components": [{"type": "LevelLoader"}]},
  {"name": "MenuCanvas", "components": [{"type": "Canvas"}], "children": [
    {"prefab": "prefabs/menu/missions_screen.json", "name": "MissionsScreen", "active": false}]},
  {"name": "Hooks", "active": false, "children": [
    {"name": "OnOpen", "components": [{"type": "Button", "onClick": [
      {"target": "/MenuCanvas/MissionsScreen", "method": "MissionsUIManager.GenerateMissions"}]}]},
    {"name": "OnClose", "components": [{"type": "Button", "onClick": [
      {"target": "/MenuCanvas/MissionsScreen", "method": "MissionsUIManager.ClearUITiles"}]}]}]}]})";

// googletest constructs a new fixture for each test, so every test starts with its own world and a
// closed screen.
class MissionsScreen : public ::testing::Test {
 protected:
  void SetUp() override { world.LoadSceneText(kScene); }

  MissionsUIManager& Ui() { return world.Get<MissionsUIManager>("MissionsScreen"); }
  // Follows the screen's current pointer on each call, so after a test replaces missionsList this
  // returns the new list.
  game::MissionsList& Catalogue() { return *Ui().missionsList; }
  /// What the menu's show/hide events do with the screen.
  void Open() {
    // The screen is activated before the build is asked for, and Close goes the other way round.
    // Invoking onClick directly needs no pointer, so the hook button can sit under an inactive
    // object.
    world.Get("MissionsScreen").SetActive(true);
    world.Get<engine::Button>("OnOpen").onClick.Invoke();
  }
  void Close() {
    // Cleared tiles may stay in the hierarchy, marked for destruction, until the world steps;
    // tests therefore step once after closing.
    world.Get<engine::Button>("OnClose").onClick.Invoke();
    world.Get("MissionsScreen").SetActive(false);
  }
  /// The tiles under the grid that are not on their way out, in child order.
  std::vector<MissionUITile*> Tiles() {
    std::vector<MissionUITile*> out;
    // Tiles marked for destruction can still be children of the grid. Counting them would make a
    // rebuilt list look as if it held duplicates.
    for (engine::Transform* c : world.Get("MissionGrid").GetTransform().Children())
      if (!c->Owner().PendingDestroy()) out.push_back(c->Owner().GetComponent<MissionUITile>());
    return out;
  }
  // Allows one interval per mission and a little more. With 12 missions at 0.25 s that is 3.1 s:
  // the last tile comes at about 2.75 s, and the closing step a quarter second later still fits
  // in.
  void StepUntilBuilt() {
    world.StepSeconds(MissionsUIManager::kTileInterval * static_cast<float>(Catalogue().Missions.size()) +
                      0.1f);
  }
  // Compares colours exactly, which works because a selected tile is given this very value.
  bool Selected(const MissionUITile& t) { return t.Selection->color == t.SelectedColor; }
  bool StartEnabled() { return Ui().StartButton->interactable; }
  std::string Shown(const char* label) { return world.Get<engine::Text>(label).text; }
  std::string LockPicture(const MissionUITile& t) {
    return t.LockUnlock->sprite ? t.LockUnlock->sprite->Name() : "";
  }

  test::World world{test::GameOptions()};
};

TEST_F(MissionsScreen, FreshInstallListsTilesQuarterSecondsApartWithOnlyTheFirstUnlocked) {
  Open();
  // The first tile is there before any step, so its time is the moment of opening.
  std::vector<double> appeared{world.Engine().GameTime()};
  ASSERT_EQ(Tiles().size(), 1u);  // the first tile comes at once
  world.Step();
  EXPECT_EQ(Shown("MissionTitle"), "The First Watch");  // first frame: the stored mission, 0
  EXPECT_TRUE(StartEnabled());
  const size_t n = Catalogue().Missions.size();
  ASSERT_EQ(n, 12u);
  // The limit of ten game seconds ends the loop if the build stalls; the size check after it then
  // fails instead of the test hanging.
  while (Tiles().size() < n && world.Engine().GameTime() < 10) {
    world.Step();
    // Notes the time of the frame in which the number of tiles has grown.
    if (Tiles().size() > appeared.size()) appeared.push_back(world.Engine().GameTime());
  }
  ASSERT_EQ(appeared.size(), n);
  // A tile can appear only on a frame, so a gap may be off by up to one frame; the extra 1e-6
  // covers rounding in the summed times.
  const double frame = world.Runner().FrameSeconds();
  for (size_t i = 1; i < n; ++i)
    EXPECT_NEAR(appeared[i] - appeared[i - 1], 0.25, frame + 1e-6) << "tile " << i;

  const std::vector<MissionUITile*> tiles = Tiles();
  // The value under this key is the lock, so "false" means unlocked. Opening the screen on a fresh
  // install has to write it.
  EXPECT_EQ(game::PrefsStore::GetString("mission0", ""), "false");
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE("tile " + std::to_string(i));
    EXPECT_EQ(tiles[i]->Title->text, Catalogue().Missions[i].MissionTitle);
    ASSERT_TRUE(tiles[i]->Description);
    EXPECT_EQ(tiles[i]->Description->text, Catalogue().Missions[i].MissionDetails);
    EXPECT_EQ(tiles[i]->Thumbnail->sprite, Catalogue().Missions[i].MissionIcon);
    EXPECT_EQ(LockPicture(*tiles[i]), i == 0 ? "sprites/lock_open.png" : "sprites/lock.png");
    // Only missions with a time limit show the timer badge.
    EXPECT_EQ(tiles[i]->TimerUI->ActiveSelf(), Catalogue().Missions[i].MISSION_TIME());
    EXPECT_EQ(Catalogue().Missions[i].index, static_cast<int>(i));
  }
  // Pins the shipped value that the next check relies on: 90 seconds are 1 minute and 30 seconds,
  // shown as 01:30.
  ASSERT_FLOAT_EQ(Catalogue().Missions[1].MissionTime, 90);
  EXPECT_EQ(tiles[1]->TimeText->text, "01:30");

  // The finished list, a quarter second after the last tile, still shows the stored mission, 0.
  world.StepSeconds(0.3f);
  // Exactly one tile may carry the selected colour, so the others are checked as well.
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(Selected(*tiles[i]), i == 0) << "tile " << i;
  EXPECT_EQ(Ui().CurrentMission, &Catalogue().Missions[0]);
  EXPECT_EQ(Shown("MissionTitle"), "The First Watch");
  EXPECT_EQ(Shown("KillsText"), "Kill 8 enemies");
  EXPECT_FALSE(world.Get("Goals").GetTransform().Find("TimerUI")->Owner().ActiveSelf());
  EXPECT_TRUE(StartEnabled());
}

// The environments of the gameplay scene, in mission order: the file names of the prefabs under
// its "Missions" object ("night_pines" for prefabs/environments/night_pines.json).
std::vector<std::string> BattlePlaces() {
  // Reads the scene file as plain JSON, without loading the scene. If the file is absent or
  // malformed, parse throws and the test fails.
  std::ifstream file(std::string(GATEHOLD_ASSET_DIR) + "/scenes/game.json");
  const nlohmann::json scene = nlohmann::json::parse(file);
  std::vector<std::string> places;
  // value returns the given default when a key is absent, so unnamed objects are passed over. An
  // environment without a prefab yields an empty name, which keeps the positions in step with the
  // missions.
  for (const nlohmann::json& object : scene.at("objects"))
    if (object.value("name", "") == "Missions")
      for (const nlohmann::json& environment : object.at("children"))
        places.push_back(std::filesystem::path(environment.value("prefab", "")).stem().string());
  return places;
}

// Mean brightness (0..1) of the upper third of a picture, where its sky is.
float SkyBrightness(const engine::Sprite& picture) {
  const std::vector<std::uint8_t> rgba = picture.Pixels();
  double sum = 0;
  size_t count = 0;
  // Integer division rounds down: a picture 100 pixels high gives 33 rows. They are taken from the
  // start of the pixel data, which is the top of the picture.
  const size_t width = static_cast<size_t>(picture.Width()), rows = static_cast<size_t>(picture.Height()) / 3;
  // Fully transparent pixels are left out, since their colour is not seen and would shift the
  // mean.
  for (size_t i = 0; i < width * rows; ++i)
    if (rgba[i * 4 + 3] > 0) {
      // The Rec. 709 luma weights add up to 1, so the sum stays on the 0 to 255 scale of the
      // channels. An opaque grey of 128 adds 128, which ends as about 0.5 after the division by
      // 255.
      sum += 0.2126 * rgba[i * 4] + 0.7152 * rgba[i * 4 + 1] + 0.0722 * rgba[i * 4 + 2];
      ++count;
    }
  // A picture without a visible pixel in that third returns 0 and avoids a division by zero.
  return count ? static_cast<float>(sum / static_cast<double>(count) / 255) : 0;
}

TEST_F(MissionsScreen, EachTileShowsThePlaceAndLightOfItsOwnBattle) {
  const std::vector<std::string> places = BattlePlaces();
  // The loop below uses one index for tiles, missions and places, so the counts must agree before
  // it starts.
  ASSERT_EQ(places.size(), Catalogue().Missions.size()) << "one environment per mission";
  Open();
  StepUntilBuilt();
  const std::vector<MissionUITile*> tiles = Tiles();
  ASSERT_EQ(tiles.size(), places.size());
  for (size_t i = 0; i < tiles.size(); ++i) {
    const game::MissionObject& m = Catalogue().Missions[i];
    SCOPED_TRACE("mission " + std::to_string(i) + ", " + m.MissionTitle + ", fought in " + places[i]);
    const std::shared_ptr<engine::Sprite>& picture = tiles[i]->Thumbnail->sprite;
    ASSERT_TRUE(picture);
    // The picture's name is derived from the place: night_pines must show
    // sprites/mission_night_pines.png.
    EXPECT_EQ(picture->Name(), "sprites/mission_" + places[i] + ".png");
    // Day missions under a bright sky, night ones under a dark one.
    const float sky = SkyBrightness(*picture);
    // The two limits leave a gap, so a sky of middling brightness, say 0.4, fails for day and
    // night missions alike.
    if (m.AmbientLight) {
      EXPECT_GT(sky, 0.55f);
    } else {
      EXPECT_LT(sky, 0.3f);
    }
  }
}

TEST_F(MissionsScreen, ClickingATileShowsItsMissionAndStartFollowsTheLock) {
  // Unlocks a second mission, so that the start button can be seen enabled for a mission other
  // than the first.
  Catalogue().SetLock(1, false);
  Open();
  StepUntilBuilt();
  const std::vector<MissionUITile*> tiles = Tiles();
  struct Row {
    size_t tile;
    const char* title;
    bool startEnabled;
    const char* time;  // "" when the badge is hidden
  };
  // The order makes every click switch the start button: off, on, off, on. The badge goes from
  // hidden to 01:30, then straight to 01:40, then hidden again, so a stale time or a badge left
  // visible would show.
  for (const Row& r : {Row{3, "Iron Knights", false, ""}, Row{1, "Runners at Dawn", true, "01:30"},
                       Row{4, "Against the Clock", false, "01:40"}, Row{0, "The First Watch", true, ""}}) {
    SCOPED_TRACE(r.title);
    world.Click(tiles[r.tile]->Owner());
    EXPECT_EQ(Shown("MissionTitle"), r.title);
    EXPECT_EQ(Shown("MissionDescription"), Catalogue().Missions[r.tile].MissionDetails);
    EXPECT_EQ(world.Get<engine::Image>("MissionPicture").sprite, Catalogue().Missions[r.tile].MissionIcon);
    EXPECT_EQ(StartEnabled(), r.startEnabled);
    engine::GameObject& badge = *Ui().TimerUI;
    // Tests the first character, so an empty string means that the badge must be hidden.
    EXPECT_EQ(badge.ActiveSelf(), *r.time != 0);
    if (*r.time) {
      EXPECT_EQ(Ui().TimeText->text, r.time);
    }
    for (size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(Selected(*tiles[i]), i == r.tile) << "tile " << i;
  }
  // A press on the disabled start button of a locked mission starts nothing.
  world.Click(tiles[3]->Owner());
  // Clears earlier lines, so the check below sees only what this press has logged.
  engine::Log::Clear();
  world.Click(world.Get("StartButton"));
  // A few frames give a wrongly started load the chance to show itself.
  world.Step(3);
  EXPECT_EQ(MissionsGamePlay::CurrentMissionObject, nullptr);
  EXPECT_FALSE(engine::Log::Contains("Loading Started"));
}

TEST_F(MissionsScreen, StartStoresTheChosenMissionAndOpensTheGameplayScene) {
  // The mission must be unlocked, or its start button would stay disabled.
  Catalogue().SetLock(2, false);
  Open();
  StepUntilBuilt();
  world.Click(Tiles()[2]->Owner());
  ASSERT_TRUE(StartEnabled());
  world.Click(world.Get("StartButton"));
  // Compares addresses: the chosen object must be the catalogue's own entry and not an equal copy.
  EXPECT_EQ(MissionsGamePlay::CurrentMissionObject, &Catalogue().Missions[2]);
  EXPECT_EQ(MissionsGamePlay::CurrentMissionIndex(), 2);
  // Scene files are read on a worker thread.
  ASSERT_TRUE(world.Runner().StepUntil(
      [&] {
        // Steps can pass much faster than real time, so each one sleeps for a millisecond to let
        // the worker thread get on with reading.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The scene's name alone is not enough; the instance and its mission must exist too before
        // they are read below.
        return world.Engine().ActiveScene().Name() == "Game" && MissionsGamePlay::INSTENCE &&
               MissionsGamePlay::INSTENCE->CurrentMission;
      },
      5000));
  EXPECT_EQ(MissionsGamePlay::INSTENCE->CurrentMission->MissionTitle, "Night Patrol");
}

TEST_F(MissionsScreen, ReopeningListsEveryMissionOnceAndEndsOnMissionZero) {
  struct Row {
    const char* name;
    float firstOpenSeconds;  // how long the screen stays open before it closes
    bool closeBetween;       // false: the build is started again while open
  };
  // After 1.1 s at 0.25 s a tile, five of the twelve tiles are listed, so the build is cut off
  // midway; 3.5 s is past its end. The last row leaves out the close, so the second build has to
  // replace the running one by itself.
  for (const Row& r : {Row{"closed mid-build", 1.1f, true}, Row{"closed when built", 3.5f, true},
                       Row{"built again while open", 1.1f, false}}) {
    SCOPED_TRACE(r.name);
    Open();
    world.StepSeconds(r.firstOpenSeconds);
    // A pick that is never started. In the rows that wait 1.1 s, tile 5 is not even listed yet,
    // and in every row the pick must not outlive the rebuild.
    Ui().OnMissionSelect(5);
    if (r.closeBetween) {
      Close();
      world.Step();
      EXPECT_TRUE(Tiles().empty());
      Open();
    } else {
      Ui().GenerateMissions();
    }
    StepUntilBuilt();
    world.Step();
    // A multiset keeps duplicates, so a mission listed twice raises both the total and the count
    // of its title.
    std::multiset<std::string> titles;
    for (MissionUITile* t : Tiles()) titles.insert(t->Title->text);
    EXPECT_EQ(titles.size(), 12u);
    for (const game::MissionObject& m : Catalogue().Missions) EXPECT_EQ(titles.count(m.MissionTitle), 1u);
    EXPECT_TRUE(Selected(*Tiles()[0]));
    // Mission 5 was picked but not started, so the stored mission is still 0 and the new build
    // returns to it.
    EXPECT_EQ(Ui().CurrentMission, &Catalogue().Missions[0]);
    Close();
    world.Step();
  }
}

TEST_F(MissionsScreen, AnEmptyCatalogueListsNothingUnlocksNothingAndCannotStart) {
  // Replaced before opening, so the build never sees the shipped missions.
  Ui().missionsList = std::make_shared<game::MissionsList>();
  Open();
  world.StepSeconds(1);
  EXPECT_TRUE(Tiles().empty());
  EXPECT_EQ(Ui().CurrentMission, nullptr);
  // Opening normally unlocks the first mission by writing this key; without a first mission,
  // nothing may be written.
  EXPECT_FALSE(game::PrefsStore::HasKey("mission0"));
  EXPECT_FALSE(StartEnabled());
  engine::Log::Clear();
  world.Click(world.Get("StartButton"));
  world.Step(3);
  EXPECT_FALSE(engine::Log::Contains("Loading Started"));
}

TEST_F(MissionsScreen, AStoredMissionBeyondTheCatalogueShowsTheFirstMission) {
  // The valid indices are 0 to 11, so 12 is the first one too high, 40 is far beyond and -1 lies
  // below the range.
  for (int stored : {40, 12, -1}) {  // stored by a longer catalogue, or written by hand
    SCOPED_TRACE(stored);
    MissionsGamePlay::SetCurrentMissionIndex(stored);
    Open();
    world.Step();
    // Checked after the first frame and again after the build, because the details are shown early
    // and the finished list settles the selection once more.
    EXPECT_EQ(Ui().CurrentMission, &Catalogue().Missions[0]);
    EXPECT_EQ(Shown("MissionTitle"), "The First Watch");
    EXPECT_TRUE(StartEnabled());
    StepUntilBuilt();
    EXPECT_EQ(Ui().CurrentMission, &Catalogue().Missions[0]);
    EXPECT_TRUE(Selected(*Tiles()[0]));
    Close();
    world.Step();
  }
}

TEST_F(MissionsScreen, QuickReselectionLeavesTheDetailsPanelAtRest) {
  Catalogue().SetLock(1, false);
  Open();
  StepUntilBuilt();
  engine::Transform& title = world.Get("MissionTitle").GetTransform();
  engine::Transform& description = world.Get("MissionDescription").GetTransform();
  // Lets the animations of the opening selection finish, so that the values read next are those at
  // rest.
  world.StepSeconds(1);
  const engine::Vec3 titleScale = title.LocalScale();
  const engine::Vec3 descriptionAt = description.LocalPosition();
  // Each click lands while the last selection's animations still run.
  for (size_t tile : {1, 2, 0, 1}) {
    world.Click(Tiles()[tile]->Owner());
    // Four frames are shorter than the animation; the IsPlaying check after the loop confirms that
    // it was still running.
    world.Step(4);
  }
  EXPECT_TRUE(world.Get<engine::Tween>("MissionTitle").IsPlaying());
  world.StepSeconds(1);
  // An animation that took a half-finished value as its starting point would leave the title or
  // the description a little further off after every quick click.
  EXPECT_FLOAT_EQ(title.LocalScale().x, titleScale.x);
  EXPECT_FLOAT_EQ(description.LocalPosition().y, descriptionAt.y);
}

// Allows half a pixel on each side, so rounding in the layout does not count as sticking out.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  constexpr float e = 0.5f;  // pixels
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.XMax() <= outer.XMax() + e &&
         inner.YMax() <= outer.YMax() + e;
}
// Moves each edge outwards by the given amount, so the size grows by twice that: 100 by 50 grown
// by 12 becomes 124 by 74.
engine::Rect Grown(const engine::Rect& r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}
// Needs more than half a pixel in common on both axes. Rects that merely touch, such as 0 to 100
// beside 100 to 200, do not overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  constexpr float e = 0.5f;
  return a.x < b.XMax() - e && b.x < a.XMax() - e && a.y < b.YMax() - e && b.y < a.YMax() - e;
}

TEST_F(MissionsScreen, LayoutFitsTheScreenAtEveryShape) {
  struct Row {
    const char* shape;
    engine::Vec2 screen;
    size_t missions;
  };
  for (const Row& r : {Row{"16:9", {1920, 1080}, 12}, Row{"19.5:9", {2340, 1080}, 12},
                       Row{"4:3", {1440, 1080}, 12}, Row{"19.5:9, more missions than rows", {2340, 1080}, 17},
                       Row{"4:3, more missions than rows", {1440, 1080}, 17}}) {
    SCOPED_TRACE(r.shape + std::string(", ") + std::to_string(r.missions) + " missions");
    // The size is set before opening, so the tiles are built for this shape.
    world.Platform().screenSize = r.screen;
    // Works on a copy, which leaves the list the screen held until now unchanged.
    auto list = std::make_shared<game::MissionsList>(Catalogue());
    // The additional entries repeat mission 1, a timed one, so their tiles carry a timer badge
    // that has to fit as well.
    list->Missions.resize(r.missions, list->Missions[1]);
    Ui().missionsList = list;
    Open();
    StepUntilBuilt();
    world.Step();
    const engine::Rect screen{0, 0, r.screen.x, r.screen.y};
    const engine::Rect grid = engine::RectTransform::ScreenRectOf(world.Get("MissionGrid"));
    const engine::Rect details = engine::RectTransform::ScreenRectOf(world.Get("DetailsPanel"));
    // The menu's top bar keeps the upper 150 reference units.
    const float bar = 150 * engine::Canvas::ScaleFactorFor(r.screen, {1920, 1080}, 0.5f);
    // Screen y grows upwards, so the top edges of both panels must stay below the bar. At the
    // reference size of 1920 by 1080 the bar is 150 pixels high and the limit is 930.
    EXPECT_LE(std::max(grid.YMax(), details.YMax()), r.screen.y - bar);
    EXPECT_TRUE(Inside(details, screen));
    EXPECT_FALSE(Overlap(grid, details));
    const std::vector<MissionUITile*> tiles = Tiles();
    ASSERT_EQ(tiles.size(), r.missions);
    const float canvasScale = engine::Canvas::ScaleFactorFor(r.screen, {1920, 1080}, 0.5f);
    for (size_t i = 0; i < tiles.size(); ++i) {
      const engine::Rect a = engine::RectTransform::ScreenRectOf(tiles[i]->Owner());
      EXPECT_TRUE(Inside(a, grid)) << "tile " << i;
      // Comparing only with earlier tiles covers each pair once.
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(Overlap(a, engine::RectTransform::ScreenRectOf(tiles[j]->Owner()))) << i << " and " << j;
      // The tile's picture, title and description sit side by side inside it, badges on the picture.
      const MissionUITile& t = *tiles[i];
      const engine::Rect picture = engine::RectTransform::ScreenRectOf(t.Thumbnail->Owner());
      const engine::Rect title = engine::RectTransform::ScreenRectOf(t.Title->Owner());
      const engine::Rect description = engine::RectTransform::ScreenRectOf(t.Description->Owner());
      for (const engine::Rect& part : {picture, title, description})
        EXPECT_TRUE(Inside(part, a)) << "tile " << i;
      EXPECT_FALSE(Overlap(picture, title) || Overlap(picture, description) || Overlap(title, description))
          << "tile " << i;
      // Badges may stick out of the picture by up to 12 reference units, scaled to pixels here.
      for (engine::GameObject* badge : {&*t.TimerUI, &t.LockUnlock->Owner()})
        EXPECT_TRUE(Inside(engine::RectTransform::ScreenRectOf(*badge), Grown(picture, 12 * canvasScale)))
            << "tile " << i << " " << badge->Name();
      // Every line of the description is drawn inside its rect, at a size that can be read.
      const engine::Text& text = *t.Description;
      // The height of the text in screen pixels: the font size times the scale of the canvas and
      // the tile's own scale, since a tile may be shrunk to fit.
      const float em = text.fontSize * canvasScale * t.Owner().GetTransform().LocalScale().x;
      // Wraps the text at the real width of the rect, so a narrower screen can give more lines,
      // and the height check below takes them into account.
      const size_t lines = text.LayoutLines(description.width, em).size();
      EXPECT_LE(static_cast<float>(lines) * em * text.lineSpacing, description.height + 0.5f)
          << "tile " << i << ": " << lines << " lines at " << em << " px";
      // The minimum size applies to a list of twelve; with 17 missions only the fit is checked.
      if (r.missions == 12) {
        EXPECT_GE(em, 13) << "tile " << i;
      }
    }
    // The panel's parts stack without touching, inside the panel.
    std::vector<engine::Rect> parts;
    // Listed from top to bottom, because each part is compared with the one before it.
    for (const char* part :
         {"MissionPicture", "MissionTitle", "MissionDescription", "Goals", "StartButton"}) {
      parts.push_back(engine::RectTransform::ScreenRectOf(world.Get(part)));
      EXPECT_TRUE(Inside(parts.back(), details)) << part;
      if (parts.size() > 1) {
        // The lower edge of the part above must not be below the upper edge of this one; y is the
        // lower edge, as it grows upwards.
        EXPECT_GE(parts[parts.size() - 2].y, parts.back().YMax()) << part;
      }
    }
    // Closes the screen so that the next row builds it afresh for its own size and list.
    Close();
    world.Step();
  }
}

TEST_F(MissionsScreen, TileTemplateNeedsALockedAndAnUnlockedLook) {
  for (const char* field : {"LockUnlockSprites", "LockUnlockColors"}) {
    SCOPED_TRACE(field);
    // Each value is a list with one entry where two are needed: one sprite path, or one colour
    // given as three numbers.
    const std::string value =
        std::string(field) == "LockUnlockSprites" ? R"(["sprites/lock.png"])" : "[[1, 0, 0]]";
    const std::string tile = std::string(R"({"name": "Tile", "components": [{"type": "MissionUITile", ")") +
                             field + R"(": )" + value + "}]}";
    try {
      world.InstantiateText(tile, "tile.json");
      // ADD_FAILURE records the failure and goes on, so the second field is still tried; FAIL
      // would leave the test.
      ADD_FAILURE() << "a tile with one look was accepted";
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("/components/0/") + field), std::string::npos)
          << e.what();
      // The message must also state the order of the two entries, since a designer cannot tell it
      // from the field's name.
      EXPECT_NE(std::string(e.what()).find("locked, then unlocked"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
