/*
 * Checks how long a voice sounds, how loud it is and what the recording device keeps of it. A test
 * plays `beep` through an AudioSource or through PlayClipAtPoint, steps the fixture's world frame
 * by frame, then reads the recorder's list of plays and its count of live voices. The list keeps a
 * play after its voice has ended, while the count drops, so the two together tell a finished voice
 * from one that never began. Two parameter tables feed the timing and volume tests; the plain
 * tests use aliases of the same fixture.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "tests/engine/audio/AudioWorld.hpp"

namespace {

using engine::AudioSource;
using OneShot = test::AudioWorld;
using Device = test::AudioWorld;

// Voices are timed by real time at 60 frames per second; `beep` lasts 0.25 s, 15 frames.
struct TimingCase {
  // Serves both as the suffix of the generated test name and, through PrintTo, as the text shown
  // on failure.
  const char* name;
  bool loop;
  float timeScale;  // the game clock's scale must not touch audio
  float frameSeconds;
  int framesStillPlaying;  // the last frame count after which the voice still sounds
  friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

class VoiceTiming : public test::AudioWorld, public ::testing::WithParamInterface<TimingCase> {};

// Steps to the last frame on which the voice must sound, then one further, so an end one frame
// early or late fails. The 600 extra frames, 10 s at 60 frames per second, cover 40 lengths of
// `beep`: a loop must survive them and an ended voice must not come back.
TEST_P(VoiceTiming, NonLoopingVoiceEndsAfterTheClipLengthLoopingKeepsPlaying) {
  const TimingCase& c = GetParam();
  world.Runner().SetFrameSeconds(c.frameSeconds);
  AudioSource& s = MakeSource("Speaker", beep, c.loop);
  // Set before Play, so the whole life of the voice runs under the case's scale. A scale of 0
  // stops game time, yet the expected frame counts equal those at scale 1.
  world.Engine().SetTimeScale(c.timeScale);
  s.Play();
  world.Step(c.framesStillPlaying);
  EXPECT_TRUE(s.IsPlaying());
  world.Step();
  EXPECT_EQ(s.IsPlaying(), c.loop);
  EXPECT_EQ(Recorder().VoiceCount(), c.loop ? 1u : 0u);
  world.Step(600);
  EXPECT_EQ(s.IsPlaying(), c.loop);
  EXPECT_EQ(Recorder().plays.size(), 1u);  // a loop is one play, not one per pass
}

INSTANTIATE_TEST_SUITE_P(Table, VoiceTiming,
                         ::testing::Values(TimingCase{"OneShot", false, 1, 1.0f / 60, 14},
                                           TimingCase{"OneShotFrozenGame", false, 0, 1.0f / 60, 14},
                                           TimingCase{"OneShotSlowFrames", false, 1, 0.1f, 2},
                                           TimingCase{"Loop", true, 1, 1.0f / 60, 14},
                                           TimingCase{"LoopFrozenGame", true, 0, 1.0f / 60, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// Headless games run for hours on this device; only tests ask it to keep what it played.
TEST_F(Device, KeepsNoRecordOfPlaysUnlessAskedYetTimesTheirVoices) {
  // A device of the test's own, left at its defaults, so that nothing has asked it to keep plays.
  engine::RecordingAudioDevice device;
  const engine::VoiceId voice = device.Play(beep, 1, false, std::nullopt);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_TRUE(device.plays.empty());
  // One second is well past the 0.25 s of the clip, so the voice must end although no play was
  // recorded.
  device.Advance(1);
  EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_F(OneShot, AtAPointIsRecordedAndCleansUpAfterTheClip) {
  world.Step(2);
  // Counted before the play and compared right after it and again at the end: a one-shot must not
  // add an object to the scene, even for a while.
  const size_t objects = world.Engine().ObjectCount();
  engine::Audio::PlayClipAtPoint(beep, {1, 2, 3}, 0.4f);
  ASSERT_EQ(Recorder().plays.size(), 1u);
  const auto& play = Recorder().plays[0];
  EXPECT_EQ(play.clip, "beep");
  EXPECT_FLOAT_EQ(play.volume, 0.4f);
  EXPECT_FALSE(play.loop);
  ASSERT_TRUE(play.position.has_value());
  EXPECT_EQ(*play.position, engine::Vec3(1, 2, 3));
  EXPECT_EQ(play.frame, 2u);
  EXPECT_EQ(world.Engine().ObjectCount(), objects);
  EXPECT_TRUE(Recorder().IsPlaying(play.voice));

  world.Step(14);
  EXPECT_EQ(Recorder().VoiceCount(), 1u);
  world.Step();
  EXPECT_EQ(Recorder().VoiceCount(), 0u);
  EXPECT_FALSE(Recorder().IsPlaying(play.voice));
  EXPECT_EQ(world.Engine().ObjectCount(), objects);
}

struct OneShotVolume {
  float given, global, recorded;
  friend void PrintTo(const OneShotVolume& v, std::ostream* os) {
    *os << v.given << " at global " << v.global << " -> " << v.recorded;
  }
};

class OneShotVolumes : public test::AudioWorld, public ::testing::WithParamInterface<OneShotVolume> {};

// The recorded volume is the given one limited to 0..1 and multiplied by the global volume: 1.7 at
// global 1 gives 1, -1 gives 0, and 0.5 at global 0.5 gives 0.25.
TEST_P(OneShotVolumes, AreClampedAndScaledByTheGlobalVolume) {
  engine::Audio::SetVolume(GetParam().global);
  engine::Audio::PlayClipAtPoint(beep, {0, 0, 0}, GetParam().given);
  ASSERT_EQ(Recorder().plays.size(), 1u);
  EXPECT_FLOAT_EQ(Recorder().plays[0].volume, GetParam().recorded);
}

INSTANTIATE_TEST_SUITE_P(Table, OneShotVolumes,
                         ::testing::Values(OneShotVolume{0.4f, 1, 0.4f}, OneShotVolume{1.7f, 1, 1},
                                           OneShotVolume{-1, 1, 0}, OneShotVolume{0.5f, 0.5f, 0.25f},
                                           OneShotVolume{1, 0, 0}));

// The voice starts at 0.8 and must drop to 0.8 * 0.5 = 0.4 while it sounds, so the volume it was
// given has to count in the later change.
TEST_F(OneShot, GlobalVolumeChangeReachesThePlayingVoice) {
  engine::Audio::PlayClipAtPoint(beep, {0, 0, 0}, 0.8f);
  const engine::VoiceId voice = Recorder().plays.at(0).voice;
  engine::Audio::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(*Recorder().VoiceVolume(voice), 0.4f);
}

TEST_F(OneShot, NullClipPlaysNothing) {
  engine::Audio::PlayClipAtPoint(nullptr, {0, 0, 0});
  EXPECT_TRUE(Recorder().plays.empty());
  EXPECT_EQ(Recorder().VoiceCount(), 0u);
}

TEST_F(OneShot, OutlivesTheObjectThatAsked) {
  engine::GameObject& enemy = world.Engine().CreateObject("Enemy");
  enemy.GetTransform().SetPosition({0, 0, 20});
  engine::Audio::PlayClipAtPoint(beep, enemy.GetTransform().Position());
  engine::Destroy(enemy);
  // Five frames are enough for the deferred destruction to happen but cover only 0.083 s of the
  // clip, so the voice must still be there.
  world.Step(5);
  EXPECT_EQ(Recorder().VoiceCount(), 1u);
  EXPECT_EQ(*Recorder().plays.at(0).position, engine::Vec3(0, 0, 20));
}

TEST_F(Device, InstallingOneStopsTheOldVoicesAndSourcesForgetThemRemovingItLeavesSilence) {
  engine::RecordingAudioDevice backend;
  // Without this the device would time its voices but leave `plays` empty, and the counts below
  // would fail.
  backend.keepPlays = true;
  AudioSource& s = MakeSource("Speaker", beep, true);
  s.Play();
  // The looping voice would never end by itself, so a count of zero on the old recorder shows that
  // the switch stopped it.
  Audio().SetDevice(&backend);
  EXPECT_EQ(Recorder().VoiceCount(), 0u);
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  engine::Audio::PlayClipAtPoint(beep, {0, 0, 0});
  EXPECT_EQ(backend.plays.size(), 2u);
  EXPECT_EQ(Recorder().plays.size(), 1u);
  EXPECT_TRUE(s.IsPlaying());
  // `backend` is a local and dies before the fixture's world does, so it has to be detached within
  // the test.
  Audio().SetDevice(nullptr);
  EXPECT_EQ(backend.VoiceCount(), 0u);
  EXPECT_FALSE(s.IsPlaying());
  // Without a device the engine runs silent: nothing starts and nothing reaches either recorder.
  s.Play();
  engine::Audio::PlayClipAtPoint(beep, {0, 0, 0});
  world.Step();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(backend.plays.size(), 2u);
  EXPECT_EQ(Recorder().plays.size(), 1u);
}

}  // namespace
