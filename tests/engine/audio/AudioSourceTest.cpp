/*
 * Drives AudioSource through scenes, direct calls and the type registry, and checks what reaches
 * the recording device. The device keeps two views the tests compare: plays lists the starts so
 * far, and the voice queries tell what is still sounding. A restart thus adds to plays while the
 * voice count stays at one. Sources come either from scene text, where playOnAwake acts during the
 * load, or from MakeSource, which starts nothing by itself. World steps move time on, and the beep
 * clip lasts 0.25 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/engine/audio/AudioWorld.hpp"

namespace {

using engine::AudioSource;
using engine::GameObject;

class AudioSourceTest : public test::AudioWorld {};

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSceneIsBuiltWithTheSourcesSettings) {
  // Has to come before the load, so that the scene's path finds this clip in memory and needs no
  // file.
  Provide(beep);
  world.LoadSceneText(R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/beep.wav", "volume": 0.5,
                                       "loop": true, "playOnAwake": true}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sounds/beep.wav", "playOnAwake": false}]},
    {"name": "Hidden", "active": false,
     "components": [{"type": "AudioSource", "clip": "sounds/beep.wav", "playOnAwake": true}]}]})");
  // Only Music may start: Quiet does not ask to, and Hidden asks but is inactive.
  ASSERT_EQ(Recorder().plays.size(), 1u);
  const auto& play = Recorder().plays[0];
  EXPECT_EQ(play.clip, "beep");
  EXPECT_FLOAT_EQ(play.volume, 0.5f);
  EXPECT_TRUE(play.loop);
  EXPECT_FALSE(play.position.has_value());
  // The play belongs to the load itself, before the first step.
  EXPECT_EQ(play.frame, 0u);
  EXPECT_TRUE(world.Get<AudioSource>("Music").IsPlaying());
  EXPECT_FALSE(world.Get<AudioSource>("Quiet").IsPlaying());
  EXPECT_FALSE(world.Get<AudioSource>("Hidden").IsPlaying());

  // The hidden one starts at its first activation, in the frame it happens.
  world.Step(3);
  // No step follows before the checks, so the play must be recorded inside this call.
  world.Get("Hidden").SetActive(true);
  ASSERT_EQ(Recorder().plays.size(), 2u);
  EXPECT_EQ(Recorder().plays[1].frame, 3u);
  EXPECT_TRUE(world.Get<AudioSource>("Hidden").IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAgainAtEveryEnable) {
  AudioSource& s = MakeSource("Speaker", beep, true);
  // MakeSource has already activated the object, so setting the flag now starts nothing. The count
  // below relies on that: three enables give three plays, not four.
  s.playOnAwake = true;
  for (int i = 0; i < 3; ++i) {
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying());
    s.SetEnabled(true);
    EXPECT_TRUE(s.IsPlaying());
  }
  EXPECT_EQ(Recorder().plays.size(), 3u);
  // Each disable ended its voice, so only the last of the three remains.
  EXPECT_EQ(Recorder().VoiceCount(), 1u);
}

// Ways of ending a playing source, each of which must silence it.
struct Ending {
  const char* name;
  // Gets the source and the object above the source's own, so a row can act at any of the three
  // levels.
  std::function<void(AudioSource&, GameObject& parent)> act;
  // False for the rows that destroy the source, directly or through an object above it.
  bool sourceSurvives;
  friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class AudioSourceEnding : public test::AudioWorld, public ::testing::WithParamInterface<Ending> {};

TEST_P(AudioSourceEnding, StopsTheVoice) {
  GameObject& parent = world.Engine().CreateObject("Parent");
  // Looping, so the voice cannot end by itself and be mistaken for one that was silenced.
  AudioSource& s = MakeSource("Speaker", beep, true, &parent.GetTransform());
  // After a destroying row the plain reference s is dead, so the checks below go through this
  // handle, which then reads as false.
  engine::Ref<AudioSource> ref(s);
  s.Play();
  world.Step();
  ASSERT_TRUE(s.IsPlaying());
  ASSERT_EQ(Recorder().VoiceCount(), 1u);

  GetParam().act(s, parent);
  world.Step();
  EXPECT_EQ(Recorder().VoiceCount(), 0u);
  EXPECT_EQ(static_cast<bool>(ref), GetParam().sourceSurvives);
  // A surviving source brought back without playOnAwake stays silent until asked.
  if (ref) {
    EXPECT_FALSE(ref->IsPlaying());
    // All three levels are switched back on, whichever one the row turned off, so the same code
    // serves each surviving row.
    ref->SetEnabled(true);
    ref->Owner().SetActive(true);
    parent.SetActive(true);
    EXPECT_FALSE(ref->IsPlaying());
  }
  // Still the one play from the start of the test: neither the ending nor the revival began
  // another.
  EXPECT_EQ(Recorder().plays.size(), 1u);
}

// The last argument names each test after its row. gtest takes only letters, digits and
// underscores there, and no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioSourceEnding,
    ::testing::Values(
        Ending{"DisableComponent", [](AudioSource& s, GameObject&) { s.SetEnabled(false); }, true},
        Ending{"DeactivateObject", [](AudioSource& s, GameObject&) { s.Owner().SetActive(false); }, true},
        Ending{"DeactivateParent", [](AudioSource&, GameObject& p) { p.SetActive(false); }, true},
        Ending{"StopCall", [](AudioSource& s, GameObject&) { s.Stop(); }, true},
        Ending{"DestroyObject", [](AudioSource& s, GameObject&) { engine::Destroy(s.Owner()); }, false},
        Ending{"DestroyParent", [](AudioSource&, GameObject& p) { engine::Destroy(p); }, false},
        Ending{"DestroyComponent", [](AudioSource& s, GameObject&) { engine::Destroy(s); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PlayRestartsAndPauseHoldsTheVoice) {
  AudioSource& s = MakeSource("Speaker", beep, false);
  s.Play();
  // Moves the first voice off zero, so the zero time checked after the second Play proves a
  // restart.
  world.Step(6);
  s.Play();  // a restart: a new voice from the clip's start, the old one gone
  ASSERT_EQ(Recorder().plays.size(), 2u);
  EXPECT_EQ(Recorder().VoiceCount(), 1u);
  const engine::VoiceId voice = Recorder().plays[1].voice;
  EXPECT_EQ(Recorder().VoiceTime(voice), 0.0);

  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  world.Step(60);  // far past the clip's length, but paused
  EXPECT_EQ(Recorder().VoiceCount(), 1u);
  s.UnPause();
  EXPECT_TRUE(s.IsPlaying());
  // The voice was paused at time 0, so the whole 0.25 s is left. At 60 steps a second that is 15
  // steps: after 14 it is at about 0.233 s and still playing, and the next one ends it.
  world.Step(14);
  EXPECT_TRUE(s.IsPlaying());
  world.Step();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(Recorder().VoiceCount(), 0u);
  s.UnPause();  // nothing left to continue
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(Recorder().plays.size(), 2u);
}

TEST_F(AudioSourceTest, VolumeMuteAndGlobalVolumeReachTheLiveVoice) {
  AudioSource& s = MakeSource("Speaker", beep, true);
  s.volume = 0.8f;
  engine::Audio::SetVolume(0.5f);
  s.Play();
  const engine::VoiceId voice = Recorder().plays.at(0).voice;
  // The device gets the product of source and global volume: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(Recorder().plays[0].volume, 0.4f);

  s.SetVolume(0.2f);  // at once
  EXPECT_FLOAT_EQ(*Recorder().VoiceVolume(voice), 0.1f);
  // Clamped to 1 in the field itself, so the voice gets 1 * 0.5 = 0.5.
  s.SetVolume(3.0f);
  EXPECT_EQ(s.volume, 1.0f);
  EXPECT_FLOAT_EQ(*Recorder().VoiceVolume(voice), 0.5f);

  s.mute = true;  // a field write lands at the next frame
  world.Step();
  EXPECT_EQ(*Recorder().VoiceVolume(voice), 0.0f);
  // Muting sends volume 0 but keeps the voice running, so unmuting can bring it back without a new
  // play.
  EXPECT_TRUE(s.IsPlaying());
  s.mute = false;
  s.volume = 0.6f;
  world.Step();
  EXPECT_FLOAT_EQ(*Recorder().VoiceVolume(voice), 0.3f);

  // Reaches the live voice without a step, unlike the field writes above: 0.6 * 1 = 0.6.
  engine::Audio::SetVolume(1.0f);
  EXPECT_FLOAT_EQ(*Recorder().VoiceVolume(voice), 0.6f);
  // Clamped at the low end too, so a negative volume becomes 0.
  engine::Audio::SetVolume(-2.0f);
  EXPECT_EQ(engine::Audio::Volume(), 0.0f);
  EXPECT_EQ(*Recorder().VoiceVolume(voice), 0.0f);
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlayWithAWarning) {
  AudioSource& s = MakeSource("Speaker", beep, false);
  s.SetEnabled(false);
  engine::Log::SetEcho(false);
  // Empties the log so that the match below can only come from this Play. Echo is off just around
  // the call, to keep the expected warning out of the test output.
  engine::Log::Clear();
  s.Play();
  engine::Log::SetEcho(true);
  EXPECT_TRUE(engine::Log::Contains("AudioSource on \"Speaker\": cannot play while disabled"));
  EXPECT_TRUE(Recorder().plays.empty());
  EXPECT_FALSE(s.IsPlaying());
  s.SetEnabled(true);  // the refused play is not remembered
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, SourceWithoutClipPlaysNothing) {
  AudioSource& s = MakeSource("Speaker", nullptr, false);
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(Recorder().plays.empty());
}

// A component ahead of the source on the same object that commands it as the object activates
// (the music player does this with the stored audio choice).
struct SourceCommander : engine::Component {
  // Static because the scene load creates the component and enables it before the test could reach
  // the instance. Each row sets it anew, as the value outlasts a test.
  static inline bool play = false;
  // Runs before the source's own enabling, as the scene lists this component first. The source
  // must already exist on the object by then, or GetComponent would have nothing to command.
  void OnEnable() override {
    if (play)
      GetComponent<AudioSource>()->Play();
    else
      GetComponent<AudioSource>()->Stop();
  }
};
// Makes the type known by name, so that the scene text can ask for it; it has no fields to list.
ENGINE_COMPONENT(SourceCommander) {}

struct CommandCase {
  const char* name;
  bool play;         // what the commander asks for
  bool playOnAwake;  // the source's own setting
  bool playing;      // the outcome
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class AudioSourceCommand : public test::AudioWorld, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(AudioSourceCommand, CommandDuringActivationWinsOverPlayOnAwake) {
  Provide(beep);
  // Must be set before the load, which is when OnEnable reads it.
  SourceCommander::play = GetParam().play;
  world.LoadSceneText(
      std::string(R"({"objects": [{"name": "Music", "components": [{"type": "SourceCommander"},
      {"type": "AudioSource", "clip": "sounds/beep.wav", "loop": true, "playOnAwake": )") +
      (GetParam().playOnAwake ? "true" : "false") + "}]}]}");
  AudioSource& s = world.Get<AudioSource>("Music");
  EXPECT_EQ(s.IsPlaying(), GetParam().playing);
  // Counts starts as well as the end state: a Stop must prevent the play rather than cut it off,
  // and a Play together with playOnAwake must not start the clip twice.
  EXPECT_EQ(Recorder().plays.size(), GetParam().playing ? 1u : 0u);
  // A playOnAwake applied late, in the first frame, would show up here.
  world.Step();
  EXPECT_EQ(s.IsPlaying(), GetParam().playing);
}

INSTANTIATE_TEST_SUITE_P(Table, AudioSourceCommand,
                         ::testing::Values(CommandCase{"StopBeatsPlayOnAwake", false, true, false},
                                           CommandCase{"PlayWithoutPlayOnAwake", true, false, true},
                                           CommandCase{"PlayWithPlayOnAwakeStartsOnce", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, DesignerMethodsPlayAndStop) {
  AudioSource& s = MakeSource("Speaker", beep, true);
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("AudioSource");
  // Fatal, because the calls below go through this pointer.
  ASSERT_NE(type, nullptr);
  // Called by name as the registry offers it, with an empty argument list.
  type->FindMethod("Play")->call(s, {});
  EXPECT_TRUE(s.IsPlaying());
  type->FindMethod("Stop")->call(s, {});
  EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
