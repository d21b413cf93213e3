// The settings screen of the menu scene and what its choices reach: storage, engine and music.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/audio/BackgroundMusic.hpp"
#include "game/shell/SettingsManager.hpp"
#include "tests/game/shell/MenuFixture.hpp"

using engine::Application;
using game::PrefsStore;
using game::SettingsManager;

namespace {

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
};

TEST_F(MenuSettings, AFirstStartShowsTheDefaultsAndAppliesThem) {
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
  Open();
  EXPECT_FALSE(Shown("Settings"));
  EXPECT_EQ(Application::QualityLevel(), 1);
  EXPECT_EQ(Application::TargetFrameRate(), 20);
}

TEST_F(MenuSettings, EachQualityChoiceReachesTheEngineAndIsStored) {
  OpenSettings();
  for (int level = 0; level < 6; ++level) {
    Quality().SetValue(level);
    EXPECT_EQ(Application::QualityLevel(), level);
    EXPECT_EQ(PrefsStore::GetInt(SettingsManager::QUALITY_PREFS_KEY, -1), level);
    EXPECT_EQ(Caption(Quality()), SettingsManager::QualitiesList()[static_cast<size_t>(level)]);
  }
}

TEST_F(MenuSettings, FrameRateChoicesSetTheirTargets) {
  const std::pair<int, int> rows[] = {{0, 20}, {1, 30}, {2, 40}, {3, -1}};
  OpenSettings();
  for (const auto& [index, target] : rows) {
    FrameRate().SetValue(index);
    EXPECT_EQ(Application::TargetFrameRate(), target) << "index " << index;
    EXPECT_EQ(PrefsStore::GetInt(SettingsManager::FPS_PREFS_KEY, -1), index);
  }
}

TEST_F(MenuSettings, AStoredFrameRateIndexBeyondTheListRunsAtThePlatformDefault) {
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
  EXPECT_EQ(PrefsStore::GetString(SettingsManager::AUDIO_KEY), "false");
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_TRUE(game::BackgroundMusic::Instance()->_Mute);
  Click("AudioToggle");
  EXPECT_EQ(PrefsStore::GetString(SettingsManager::AUDIO_KEY), "true");
  EXPECT_TRUE(Music().IsPlaying());
  world.Get<engine::Slider>("VolumeSlider").SetValue(0.25f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(SettingsManager::VOLUME_KEY), 0.25f);
  EXPECT_FLOAT_EQ(Music().volume, 0.25f);
  EXPECT_FLOAT_EQ(game::BackgroundMusic::Instance()->_Volume, 0.25f);
}

TEST_F(MenuSettings, ChoicesAreKeptForTheNextLaunch) {
  OpenSettings();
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

}  // namespace
