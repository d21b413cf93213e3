// The SDL_mixer device on SDL's dummy audio driver, which needs no sound card or display.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "backends/sdl/SdlAudioDevice.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/World.hpp"

namespace {

using engine::AudioClip;
using engine::SdlAudioDevice;

// The length is cut to whole frames before it is multiplied by the channels, so a stereo clip
// cannot end on half a frame: 0.5 s at 48000 Hz x2 is 24000 frames and 48000 samples.
std::shared_ptr<AudioClip> Clip(double seconds, int rate = 44100, int channels = 1,
                                std::int16_t value = 1000) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->sampleRate = rate;
  clip->channels = channels;
  clip->samples.assign(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels), value);
  return clip;
}

// Copying with memcpy reads the bytes as 16-bit samples without breaking the aliasing rules; an
// odd last byte would be dropped.
std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

// One row of the table. The clip lasts half a second at any source rate, so a row expects 0.5 *
// 44100 = 22050 left-right pairs.
struct Conversion {
  int rate, channels;
  size_t expectedFrames;  // at 44100 Hz
  friend void PrintTo(const Conversion& c, std::ostream* os) { *os << c.rate << " Hz x" << c.channels; }
};

class SdlAudioConvert : public ::testing::TestWithParam<Conversion> {};

// The clip's length is kept exactly and a constant signal stays constant, away from the filter's edges.
TEST_P(SdlAudioConvert, ToTheDeviceFormatKeepsLengthAndLevel) {
  const Conversion& c = GetParam();
  const auto clip = Clip(0.5, c.rate, c.channels, 8000);
  const auto out = Samples(SdlAudioDevice::Convert(*clip, 44100, AUDIO_S16SYS, 2));
  const size_t frames = out.size() / 2;
  EXPECT_EQ(frames, c.expectedFrames);
  // Also keeps the unsigned `frames - 500` below from wrapping round, and leaves the loop
  // something to check.
  ASSERT_GT(frames, 1000u);
  for (size_t i = 500; i < frames - 500; ++i) {
    // 80 is one percent of the level, room for the rounding of the resampler.
    ASSERT_NEAR(out[2 * i], 8000, 80) << "left, frame " << i;
    ASSERT_NEAR(out[2 * i + 1], 8000, 80) << "right, frame " << i;
  }
}

// The first rows need no resampling, the others do. 8000 Hz is the uneven one: 4000 frames become
// 22050, a factor of 5.5125.
INSTANTIATE_TEST_SUITE_P(Table, SdlAudioConvert,
                         ::testing::Values(Conversion{44100, 1, 22050}, Conversion{44100, 2, 22050},
                                           Conversion{22050, 1, 22050}, Conversion{48000, 2, 22050},
                                           Conversion{8000, 1, 22050}));

TEST(SdlAudioConvertEdges, EmptyClipGivesNothingAndABadOneNamesTheClip) {
  EXPECT_TRUE(SdlAudioDevice::Convert(*Clip(0), 44100, AUDIO_S16SYS, 2).empty());
  auto bad = Clip(0.1);
  bad->name = "broken";
  // Set after the samples were made at 44100 Hz, so the clip is not empty and the bad rate itself
  // has to raise the error.
  bad->sampleRate = 0;
  try {
    SdlAudioDevice::Convert(*bad, 44100, AUDIO_S16SYS, 2);
    FAIL() << "converted a clip with a rate of 0";
  } catch (const std::runtime_error& e) {
    // rfind from position 0 can match at the very start alone, so this tests a prefix and leaves
    // the rest of the message open.
    EXPECT_EQ(std::string(e.what()).rfind("broken: cannot convert for the sound device", 0), 0u) << e.what();
  }
}

class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the driver's name when it opens audio, so this must come before the device is
    // made.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = std::make_unique<SdlAudioDevice>();
    if (!device->IsOpen()) GTEST_SKIP() << "SDL's dummy audio driver could not be opened: " << SDL_GetError();
  }
  void TearDown() override { device.reset(); }

  // The mixer plays on its own thread; waits here for an outcome, with a bound far above any clip.
  template <class F>
  bool WaitFor(F done) {
    // 1000 rounds of 5 ms give up after about five seconds. The device is advanced by the same 5
    // ms that each round sleeps.
    for (int i = 0; i < 1000; ++i) {
      device->Advance(0.005);
      if (done()) return true;
      SDL_Delay(5);
    }
    return false;
  }

  std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudio, OpensAtCdRateStereo) {
  EXPECT_EQ(device->Frequency(), 44100);
  EXPECT_EQ(device->OutputChannels(), 2);
}

TEST_F(SdlAudio, LoopPausesResumesAndStops) {
  const auto clip = Clip(0.05);
  const engine::VoiceId voice = device->Play(clip, 0.5f, true, std::nullopt);
  ASSERT_NE(voice, engine::kNoVoice);
  EXPECT_TRUE(device->IsPlaying(voice));
  // Volume 0.5 is mixer volume 64 on the voice's channel.
  int at64 = 0;
  // A volume of -1 asks without setting. Full volume is 128 in SDL_mixer, so half is 64; idle
  // channels are left out by Mix_Playing.
  for (int ch = 0; ch < device->ChannelCount(); ++ch) at64 += Mix_Playing(ch) && Mix_Volume(ch, -1) == 64;
  EXPECT_EQ(at64, 1);

  SDL_Delay(200);  // several passes of the 50 ms clip
  device->Advance(0.2);
  // Without the loop the clip would have ended after 50 ms, so a voice still playing here shows
  // that it repeats.
  EXPECT_TRUE(device->IsPlaying(voice));
  device->Pause(voice);
  // A paused voice counts as not playing, yet its id stays good for Resume. After Stop the id is
  // finished.
  EXPECT_FALSE(device->IsPlaying(voice));
  device->Resume(voice);
  EXPECT_TRUE(device->IsPlaying(voice));
  device->Stop(voice);
  EXPECT_FALSE(device->IsPlaying(voice));

  // The freed channel goes to the next voice; the stopped id stays dead.
  const engine::VoiceId next = device->Play(clip, 1, true, std::nullopt);
  EXPECT_NE(next, voice);
  EXPECT_TRUE(device->IsPlaying(next));
  EXPECT_FALSE(device->IsPlaying(voice));
  // Stopping the dead id must not reach the new voice, even if that voice now has the same
  // channel.
  device->Stop(voice);
  EXPECT_TRUE(device->IsPlaying(next));
}

TEST_F(SdlAudio, OneShotEndsByItself) {
  // The clip is a temporary: the test holds no reference to it while it sounds.
  const engine::VoiceId voice = device->Play(Clip(0.02), 1, false, engine::Vec3(1, 2, 3));
  ASSERT_NE(voice, engine::kNoVoice);
  EXPECT_TRUE(WaitFor([&] { return !device->IsPlaying(voice); }));
}

TEST_F(SdlAudio, ChannelsGrowWithVoicesAndStopAllEndsThem) {
  const auto clip = Clip(0.05, 22050);
  std::vector<engine::VoiceId> voices;
  // SDL_mixer has 8 channels by default, so 40 voices make the device add more. They loop, so that
  // none runs out before it is checked.
  for (int i = 0; i < 40; ++i) voices.push_back(device->Play(clip, 0.1f, true, std::nullopt));
  EXPECT_GE(device->ChannelCount(), 40);
  for (engine::VoiceId v : voices) EXPECT_TRUE(device->IsPlaying(v));
  device->StopAll();
  for (engine::VoiceId v : voices) EXPECT_FALSE(device->IsPlaying(v));
}

TEST_F(SdlAudio, ClipsWithoutSoundStartNoVoice) {
  EXPECT_EQ(device->Play(nullptr, 1, false, std::nullopt), engine::kNoVoice);
  EXPECT_EQ(device->Play(Clip(0), 1, false, std::nullopt), engine::kNoVoice);
  engine::Log::SetEcho(false);
  auto bad = Clip(0.1, 0);
  EXPECT_EQ(device->Play(bad, 1, false, std::nullopt), engine::kNoVoice);
  engine::Log::SetEcho(true);
}

TEST_F(SdlAudio, ASecondDeviceStaysSilent) {
  // Echo is off around an expected complaint; the log still records it, as Contains finds it
  // below. Clear keeps an older line from passing the check.
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  SdlAudioDevice second;
  engine::Log::SetEcho(true);
  EXPECT_FALSE(second.IsOpen());
  EXPECT_TRUE(engine::Log::Contains("a second SdlAudioDevice"));
  EXPECT_EQ(second.Play(Clip(0.1), 1, true, std::nullopt), engine::kNoVoice);
  // The first device must still play while the refused one exists.
  EXPECT_TRUE(device->IsPlaying(device->Play(Clip(0.1), 1, true, std::nullopt)));
}

TEST_F(SdlAudio, SourcesPlayThroughTheInstalledDevice) {
  test::World world;
  // The fixture keeps ownership. `world` is a local, so it is gone before TearDown frees the
  // device.
  engine::AudioSystem::Get().SetDevice(device.get());
  engine::GameObject& o = world.Engine().CreateObject("Speaker");
  auto& source = o.AddComponent<engine::AudioSource>();
  source.clip = std::const_pointer_cast<AudioClip>(Clip(0.05));
  source.loop = true;
  source.Play();
  world.Step(3);
  EXPECT_TRUE(source.IsPlaying());
  // The world's own recorder got nothing, so the sound went to the installed device.
  EXPECT_TRUE(world.Recorder().plays.empty());
  o.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  int busy = 0;
  // Asks the mixer itself, since a source could report silence while its channel still runs.
  for (int ch = 0; ch < device->ChannelCount(); ++ch) busy += Mix_Playing(ch);
  EXPECT_EQ(busy, 0);
}

TEST(SdlAudioNoDevice, LogsOnceAndStaysSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  {
    // The inner scope destroys the device before the lines are counted, so anything logged by its
    // destructor would count too.
    SdlAudioDevice device;
    EXPECT_FALSE(device.IsOpen());
    const auto clip = Clip(0.1);
    const engine::VoiceId voice = device.Play(clip, 1, true, std::nullopt);
    EXPECT_EQ(voice, engine::kNoVoice);
    device.Pause(voice);
    device.Resume(voice);
    device.SetVolume(voice, 0.5f);
    device.Stop(voice);
    device.StopAll();
    device.Advance(1);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_EQ(device.Play(clip, 1, false, std::nullopt), engine::kNoVoice);
  }
  engine::Log::SetEcho(true);
  int lines = 0;
  // Each comparison adds 1 for a line starting with "audio:". The failed opening and both Play
  // calls together may leave one such line.
  for (const auto& l : engine::Log::Lines()) lines += l.text.rfind("audio:", 0) == 0;
  EXPECT_EQ(lines, 1);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
