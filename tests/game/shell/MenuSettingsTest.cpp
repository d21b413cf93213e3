// The settings screen of the menu scene and what its choices reach: storage, engine and music.
#include <climits>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/audio/BackgroundMusic.hpp"
#include "game/shell/SettingsManager.hpp"
#include "tests/game/shell/MenuFixture.hpp"
#include "tests/support/Contrast.hpp"

using engine::Application;
using game::PrefsStore;
using game::SettingsManager;

namespace {

// The accessors search the current scene on each call. A reference kept from before a new Open()
// would point into the scene that was left, so fetch it again after every load.
class MenuSettings : public menu::MenuScene {
 protected:
  void OpenSettings() {
    OpenAsReturningPlayer();
    Click("SettingsButton");
  }
  engine::Dropdown& Quality() { return world.Get<engine::Dropdown>("QualityDropdown"); }
  engine::Dropdown& FrameRate() { return world.Get<engine::Dropdown>("FrameRateDropdown"); }
  engine::AudioSource& Music() { return world.Get<engine::AudioSource>("BackgroundMusic"); }
  std::string Caption(engine::Dropdown& d) { return d.captionText->text; }
  // Press and release are queued for the same frame, unlike PressEscape, which spreads them over
  // two. A tap this short must still count as one press.
  void TapEscape() {
    auto& in = world.Engine().System<engine::InputState>();
    in.QueueKeyDown(engine::Key::Escape);
    in.QueueKeyUp(engine::Key::Escape);
    world.Step();
  }
};

// The shapes the game meets: a 16:9 desktop, a 19.5:9 phone and a 4:3 tablet.
constexpr engine::Vec2 kScreens[] = {{1920, 1080}, {2340, 1080}, {1440, 1080}};

TEST_F(MenuSettings, AFirstStartShowsTheDefaultsAndAppliesThem) {
  // Both values differ from the defaults, so the level 5 and the target -1 seen below prove that
  // the start applied them and did not merely find them there.
  Application::SetQualityLevel(0);
  Application::SetTargetFrameRate(30);
  OpenSettings();
  EXPECT_TRUE(world.Get<engine::Toggle>("AudioToggle").isOn);
  EXPECT_FLOAT_EQ(world.Get<engine::Slider>("VolumeSlider").value, 1);
  EXPECT_EQ(Caption(Quality()), "Ultra");
  EXPECT_EQ(Caption(FrameRate()), "High [Auto 60+]");
  EXPECT_EQ(Application::QualityLevel(), 5);
  EXPECT_EQ(Application::TargetFrameRate(), -1) << "\"High [Auto 60+]\" keeps the display's pace";
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_FLOAT_EQ(Music().volume, 1);
}

TEST_F(MenuSettings, TheStoredQualityAndCapApplyAtLaunchBeforeTheScreenIsOpened) {
  PrefsStore::SetInt(SettingsManager::QUALITY_PREFS_KEY, 1);
  PrefsStore::SetInt(SettingsManager::FPS_PREFS_KEY, 0);
  // The settings screen is never opened here, so the stored values must be applied by the launch
  // itself. Cap index 0 stands for 20 frames a second.
  Open();
  EXPECT_FALSE(Shown("Settings"));
  EXPECT_EQ(Application::QualityLevel(), 1);
  EXPECT_EQ(Application::TargetFrameRate(), 20);
}

TEST_F(MenuSettings, EachQualityChoiceReachesTheEngineAndIsStored) {
  OpenSettings();
  // The screen starts at level 5, so going from 0 up to 5 makes every step a real change. The
  // fallback of -1 is no level, so a choice that was not stored fails.
  for (int level = 0; level < 6; ++level) {
    Quality().SetValue(level);
    EXPECT_EQ(Application::QualityLevel(), level);
    EXPECT_EQ(PrefsStore::GetInt(SettingsManager::QUALITY_PREFS_KEY, -1), level);
    EXPECT_EQ(Caption(Quality()), SettingsManager::QualitiesList()[static_cast<size_t>(level)]);
  }
}

TEST_F(MenuSettings, FrameRateChoicesSetTheirTargets) {
  // Index in the list, then the target the engine gets; -1 means no fixed cap. The list starts at
  // index 3, so choosing 0 first makes each row a change.
  const std::pair<int, int> rows[] = {{0, 20}, {1, 30}, {2, 40}, {3, -1}};
  OpenSettings();
  for (const auto& [index, target] : rows) {
    FrameRate().SetValue(index);
    EXPECT_EQ(Application::TargetFrameRate(), target) << "index " << index;
    EXPECT_EQ(PrefsStore::GetInt(SettingsManager::FPS_PREFS_KEY, -1), index);
  }
}

TEST_F(MenuSettings, AStoredFrameRateIndexBeyondTheListRunsAtThePlatformDefault) {
  // The list has the indices 0 to 3, so 4 is the first one past its end. The cap of 30 is set anew
  // in each pass, so a launch that leaves the target alone is caught.
  for (int index : {4, 9}) {
    PrefsStore::SetInt(SettingsManager::FPS_PREFS_KEY, index);
    Application::SetTargetFrameRate(30);
    Open();
    EXPECT_EQ(Application::TargetFrameRate(), -1) << "index " << index;
  }
}

TEST_F(MenuSettings, TheToggleStopsAndStartsTheMusicAndTheSliderSetsItsVolume) {
  OpenSettings();
  Click("AudioToggle");
  // The switch is stored as the text "true" or "false", so it is read as a string here.
  EXPECT_EQ(PrefsStore::GetString(SettingsManager::AUDIO_KEY), "false");
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_TRUE(game::BackgroundMusic::Instance()->_Mute);
  Click("AudioToggle");
  EXPECT_EQ(PrefsStore::GetString(SettingsManager::AUDIO_KEY), "true");
  EXPECT_TRUE(Music().IsPlaying());
  // One change of the slider must reach three places: the stored value, the playing source and the
  // music component's own field.
  world.Get<engine::Slider>("VolumeSlider").SetValue(0.25f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(SettingsManager::VOLUME_KEY), 0.25f);
  EXPECT_FLOAT_EQ(Music().volume, 0.25f);
  EXPECT_FLOAT_EQ(game::BackgroundMusic::Instance()->_Volume, 0.25f);
}

TEST_F(MenuSettings, ChoicesAreKeptForTheNextLaunch) {
  OpenSettings();
  // All four choices differ from the defaults (sound on, volume 1, "Ultra", "High [Auto 60+]"), so
  // any of them falling back after the scene is opened again shows up.
  Click("AudioToggle");
  world.Get<engine::Slider>("VolumeSlider").SetValue(0.5f);
  Quality().SetValue(2);
  FrameRate().SetValue(1);
  Click("BackButton");
  Open();
  Click("SettingsButton");
  EXPECT_FALSE(world.Get<engine::Toggle>("AudioToggle").isOn);
  EXPECT_FLOAT_EQ(world.Get<engine::Slider>("VolumeSlider").value, 0.5f);
  EXPECT_EQ(Caption(Quality()), "Medium");
  EXPECT_EQ(Caption(FrameRate()), "Low [30]");
  EXPECT_FALSE(Music().IsPlaying());
}

// Each list opened by a click, at each shape: every row on the screen and readable against its
// own row, resting and under the pointer.
TEST_F(MenuSettings, BothListsOpenOnTheScreenAndEveryRowReads) {
  for (const engine::Vec2 screen : kScreens) {
    // The size is set before the scene is opened, so the screen is laid out for it from the first
    // frame. Opening also replaces both dropdowns, which is why they are fetched inside this loop.
    world.Platform().screenSize = screen;
    OpenSettings();
    for (engine::Dropdown* dd : {&Quality(), &FrameRate()}) {
      SCOPED_TRACE(dd->Owner().Name() + " at " + std::to_string(static_cast<int>(screen.x)) + "x1080");
      world.Click(dd->Owner());
      ASSERT_TRUE(dd->IsExpanded());
      // A snapshot of the rows at rest. The colours change once the pointer moves, so the inner
      // loop asks for the rows again.
      const std::vector<test::RowLook> rows = test::ShownRows(engine::UiSystem::Get());
      ASSERT_EQ(rows.size(), dd->options.size()) << "every option in view";
      for (const test::RowLook& row : rows) {
        const engine::Rect r = engine::RectTransform::ScreenRectOf(world.Get(row.name));
        // Half a pixel of slack absorbs rounding in the layout: on a screen 1080 high a row may
        // reach from -0.5 to 1080.5.
        EXPECT_GE(r.y, -0.5f) << row.name;
        EXPECT_LE(r.YMax(), screen.y + 0.5f) << row.name;
        EXPECT_GE(test::ContrastRatio(row.row, row.label), test::kReadableContrast) << row.name;
        // All rows are checked for each row pointed at, not just the one under the pointer, so a
        // highlight that spills onto a neighbour or stays behind is caught too. Six quality rows
        // make 36 checks.
        world.Engine().System<engine::InputState>().QueuePointerMove(r.Center());
        world.Step(10);  // past the tint's fade
        for (const test::RowLook& now : test::ShownRows(engine::UiSystem::Get()))
          EXPECT_GE(test::ContrastRatio(now.row, now.label), test::kReadableContrast)
              << now.name << " with the pointer over " << row.name;
      }
      // A point in the corner of the screen, away from the list. It has to close before the next
      // dropdown is clicked.
      world.Click({5, 5});
      EXPECT_FALSE(dd->IsExpanded()) << "a press outside closes it";
    }
  }
}

// Escape with a list open closes the list and nothing else; the next one opens the quit popup.
// A press on the back arrow with a list open closes the list and leaves the screen open.
TEST_F(MenuSettings, AnOpenListIsClosedFirstByEscapeAndByAPressOutside) {
  OpenSettings();
  for (engine::Dropdown* dd : {&Quality(), &FrameRate()}) {
    SCOPED_TRACE(dd->Owner().Name());
    world.Click(dd->Owner());
    ASSERT_TRUE(dd->IsExpanded());
    TapEscape();
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_FALSE(Shown("QuitPopup")) << "closing the list used the press";
    TapEscape();
    EXPECT_TRUE(Shown("QuitPopup"));
    // The third tap takes the quit popup away again, so the list can be opened once more from the
    // plain settings screen.
    TapEscape();
    EXPECT_FALSE(Shown("QuitPopup"));
    world.Click(dd->Owner());
    ASSERT_TRUE(dd->IsExpanded());
    // The click spent on closing the list must not also work the arrow. The screen staying open is
    // also what lets the second dropdown be tested in the next pass.
    Click("BackButton");
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_TRUE(Shown("Settings"));
  }
}

// A stored index that is not an entry of its list (an older build, a hand-edited save) shows and
// applies the default entry, and the default is stored in its place.
TEST_F(MenuSettings, AStoredIndexOutsideItsListBecomesTheDefaultEntry) {
  struct Row {
    const char* key;
    int stored;
  };
  // The valid indices are 0 to 3 for the cap and 0 to 5 for the quality, so 4, 6 and -1 lie just
  // outside and the integer limits as far out as a stored value can.
  const Row rows[] = {{SettingsManager::FPS_PREFS_KEY, 4},          {SettingsManager::FPS_PREFS_KEY, 9},
                      {SettingsManager::FPS_PREFS_KEY, -3},         {SettingsManager::FPS_PREFS_KEY, INT_MIN},
                      {SettingsManager::QUALITY_PREFS_KEY, 6},      {SettingsManager::QUALITY_PREFS_KEY, -1},
                      {SettingsManager::QUALITY_PREFS_KEY, INT_MAX}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " = " + std::to_string(row.stored));
    // Clears the previous row's entries, so one bad value is tested at a time. It removes the
    // consent too, which OpenSettings stores again.
    PrefsStore::DeleteAll();
    PrefsStore::SetInt(row.key, row.stored);
    Application::SetQualityLevel(0);
    Application::SetTargetFrameRate(30);
    OpenSettings();
    EXPECT_EQ(Caption(Quality()), "Ultra");
    EXPECT_EQ(Caption(FrameRate()), "High [Auto 60+]");
    EXPECT_EQ(Application::QualityLevel(), 5);
    EXPECT_EQ(Application::TargetFrameRate(), SettingsManager::FrameRateFor(SettingsManager::kDefaultFPS));
    // The fallback of -100 is none of the values planted above, so a failure tells a missing key
    // from one left unchanged. Both keys are checked in every row: the one that was never stored
    // must receive its default as well.
    EXPECT_EQ(PrefsStore::GetInt(SettingsManager::QUALITY_PREFS_KEY, -100), SettingsManager::kDefaultQuality);
    EXPECT_EQ(PrefsStore::GetInt(SettingsManager::FPS_PREFS_KEY, -100), SettingsManager::kDefaultFPS);
  }
}

}  // namespace
