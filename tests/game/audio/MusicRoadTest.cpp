// One music player from the menu into battle and back, under the player's music switch and
// volume; and no scene of the game starts a looping sound of its own beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Button.hpp"
#include "game/audio/BackgroundMusic.hpp"
#include "game/battle/GamePlayManager.hpp"
#include "game/shell/SettingsManager.hpp"
#include "tests/game/shell/MenuFixture.hpp"

namespace {

struct Voice {
  std::string clip;
  float volume;
  bool operator==(const Voice&) const = default;
};

void PrintTo(const Voice& v, std::ostream* os) { *os << v.clip << " at " << v.volume; }

// The looping voices sounding now, with their volumes as the device has them (to 0.001).
std::vector<Voice> LoopingVoices(test::World& world) {
  std::vector<Voice> voices;
  engine::RecordingAudioDevice& device = world.Recorder();
  for (const auto& play : device.plays)
    if (play.loop && device.IsPlaying(play.voice))
      voices.push_back({play.clip, std::round(*device.VoiceVolume(play.voice) * 1000) / 1000});
  return voices;
}

struct Row {
  const char* name;
  float storedVolume;
  bool switchOffInSettings;  // the player taps the music toggle off before playing
  std::vector<Voice> menu, battle;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class MusicRoad : public menu::MenuScene, public ::testing::WithParamInterface<Row> {};

TEST_P(MusicRoad, OneTrackAtATimeFromTheMenuIntoBattleAndBack) {
  const Row& row = GetParam();
  game::PrefsStore::SetFloat(game::SettingsManager::VOLUME_KEY, row.storedVolume);
  OpenAsReturningPlayer();
  if (row.switchOffInSettings) {
    Click("SettingsButton");
    Click("AudioToggle");
    Click("BackButton");
  }
  EXPECT_EQ(LoopingVoices(world), row.menu) << "in the menu";

  Click("PlayButton");
  world.StepSeconds(1);  // the tiles are listed
  engine::GameObject* start = menu::Under(world.Get("Missions"), "StartButton");
  ASSERT_NE(start, nullptr);
  world.Click(*start);
  ASSERT_TRUE(StepUntil([&] { return world.Engine().ActiveScene().Name() == "Game"; }));
  world.StepSeconds(2);
  EXPECT_EQ(LoopingVoices(world), row.battle) << "in battle";

  game::GamePlayManager& battle = *game::GamePlayManager::INSTENCE;
  world.Click(battle.UIButtons.PauseButton->Owner());
  world.Click(battle.UIButtons.Paused_MenuBtn->Owner());
  ASSERT_TRUE(StepUntil([&] { return world.Engine().ActiveScene().Name() == "Menu"; }));
  world.StepSeconds(1);
  EXPECT_EQ(LoopingVoices(world), row.menu) << "back in the menu";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MusicRoad,
    ::testing::Values(Row{"FullVolume", 1, false, {{"menu_music", 1}}, {{"battle_music", 0.45f}}},
                      Row{"StoredVolume", 0.6f, false, {{"menu_music", 0.6f}}, {{"battle_music", 0.27f}}},
                      Row{"SwitchedOff", 1, true, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Music belongs to the one music player: a scene that starts a loop of its own plays it over the
// player's track and out of reach of the settings.
TEST(SceneFiles, NoSceneLoopsASoundOutsideTheMusicPlayer) {
  for (const auto& file : std::filesystem::directory_iterator(std::string(GATEHOLD_ASSET_DIR) + "/scenes")) {
    SCOPED_TRACE(file.path().filename().string());
    test::World world;
    world.LoadSceneFile("scenes/" + file.path().filename().string());
    world.Step(3);
    const game::BackgroundMusic* music = game::BackgroundMusic::Instance();
    const engine::AudioSource* own = music ? music->Owner().GetComponent<engine::AudioSource>() : nullptr;
    const std::vector<Voice> voices = LoopingVoices(world);
    EXPECT_LE(voices.size(), 1u) << "one track at a time";
    for (const Voice& voice : voices) {
      ASSERT_TRUE(own && own->IsPlaying()) << voice.clip << " loops with no music player sounding";
      EXPECT_EQ(voice.clip, own->clip->name);
    }
  }
}

}  // namespace
