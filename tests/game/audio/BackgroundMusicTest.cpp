// The music player of the menu scene: one for the whole run, following the settings.
#include "engine/audio/AudioSource.hpp"
#include "game/audio/BackgroundMusic.hpp"
#include "game/shell/SettingsManager.hpp"
#include "tests/game/shell/MenuFixture.hpp"

using game::BackgroundMusic;

namespace {

class Music : public menu::MenuScene {
 protected:
  // Looks the player up again on each call and dereferences it unchecked, so the menu must have
  // been opened first.
  engine::AudioSource& Source() {
    return *BackgroundMusic::Instance()->Owner().GetComponent<engine::AudioSource>();
  }
};

TEST_F(Music, OneMusicPlayerSurvivesMenuReloadsWithoutRestartingItsTrack) {
  Open();
  BackgroundMusic* first = BackgroundMusic::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Source().IsPlaying());
  EXPECT_FLOAT_EQ(Source().volume, 1);
  // The pointer check alone would miss a second player sitting beside the first, so the objects
  // are counted as well, one step after each reload.
  for (int reload = 0; reload < 2; ++reload) {
    Open();
    world.Step();
    EXPECT_EQ(BackgroundMusic::Instance(), first);
    EXPECT_EQ(world.Engine().FindObjectsOfType<BackgroundMusic>().size(), 1u);
  }
  game::PrefsStore::SetBool(game::SettingsManager::AUDIO_KEY, true);
  world.Get("Settings").SetActive(true);  // a look at the settings does not restart it either
  // Switching the manager off and on takes it through being enabled again with audio stored as on.
  // A restarted track would still report IsPlaying, so only the play count of 1 shows that it ran
  // on.
  world.Get<game::SettingsManager>("SettingsManager").SetEnabled(false);
  world.Get<game::SettingsManager>("SettingsManager").SetEnabled(true);
  EXPECT_TRUE(Source().IsPlaying());
  EXPECT_EQ(world.PlayCount("menu_music"), 1) << "the track was started once";
}

TEST_F(Music, StoredAudioOffKeepsTheMusicStopped) {
  // Stored before the menu opens, so the music has to find the setting at its start.
  game::PrefsStore::SetBool(game::SettingsManager::AUDIO_KEY, false);
  Open();
  EXPECT_FALSE(Source().IsPlaying());
  EXPECT_TRUE(BackgroundMusic::Instance()->_Mute);
  EXPECT_EQ(world.PlayCount("menu_music"), 0);
}

TEST_F(Music, UnmuteTrueStopsAndFalsePlays) {
  Open();
  BackgroundMusic& music = *BackgroundMusic::Instance();
  // The argument reads opposite to the name: true stops the track and sets _Mute, false plays it
  // and clears _Mute.
  music.Unmute(true);
  EXPECT_FALSE(Source().IsPlaying());
  EXPECT_TRUE(music._Mute);
  music.Unmute(false);
  EXPECT_TRUE(Source().IsPlaying());
  EXPECT_FALSE(music._Mute);
}

}  // namespace
