#include "backends/sdl/SdlAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {
constexpr int kFrequency = 44100;
constexpr int kStereo = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms at 44100 Hz: short enough for shots to feel immediate
constexpr int kFirstChannels = 16;
bool deviceInUse = false;  // SDL_mixer has one output; a second device would share its channels

int MixerVolume(float v) { return static_cast<int>(std::lround(ClampVolume(v) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
  if (deviceInUse) {
    Log::Error("audio: a second SdlAudioDevice was made while one is open; this one stays silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
    return;
  }
  ownsSubsystem_ = true;
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kStereo, kBufferFrames) != 0) {
    // The subsystem is left for the destructor to quit: quitting joins SDL's device-watching
    // thread, which sleeps in 100 ms steps, and would hold up the first frame by that much.
    Log::Warning(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                 "); the game runs silent");
    return;
  }
  // The driver may have picked another rate or channel count; clips are converted to what it took.
  Mix_QuerySpec(&frequency_, &format_, &outputChannels_);
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)));
  open_ = true;
  deviceInUse = true;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : converted_) Release(c);
    Mix_CloseAudio();
    deviceInUse = false;
  }
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::uint8_t> SdlAudioDevice::Convert(const AudioClip& clip, int frequency, std::uint16_t format,
                                                  int channels) {
  if (clip.FrameCount() == 0) return {};
  auto fail = [&clip] {
    throw std::runtime_error(clip.name + ": cannot convert for the sound device: " + SDL_GetError());
  };
  if (clip.sampleRate <= 0 || clip.channels <= 0 || clip.channels > 8 || frequency <= 0 || channels <= 0 ||
      channels > 8) {
    SDL_SetError("%d Hz x%d to %d Hz x%d", clip.sampleRate, clip.channels, frequency, channels);
    fail();
  }
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format,
                         static_cast<Uint8>(channels), frequency);
  if (!stream) fail();
  const size_t inFrameBytes = static_cast<size_t>(clip.channels) * sizeof(std::int16_t);
  const size_t outFrameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  const size_t wanted = static_cast<size_t>((static_cast<std::uint64_t>(clip.FrameCount()) *
                                                 static_cast<std::uint64_t>(frequency) +
                                             static_cast<std::uint64_t>(clip.sampleRate) / 2) /
                                            static_cast<std::uint64_t>(clip.sampleRate)) *
                        outFrameBytes;
  std::vector<std::uint8_t> out;
  out.reserve(wanted);
  auto drain = [&] {
    for (int available; (available = SDL_AudioStreamAvailable(stream)) > 0;) {
      const size_t at = out.size();
      out.resize(at + static_cast<size_t>(available));
      const int got = SDL_AudioStreamGet(stream, out.data() + at, available);
      out.resize(at + static_cast<size_t>(std::max(got, 0)));
      if (got <= 0) return;
    }
  };
  // Whole frames, in pieces small enough for SDL's int sizes.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(clip.samples.data());
  const size_t total = clip.FrameCount() * inFrameBytes;
  const size_t piece = (1u << 20) / inFrameBytes * inFrameBytes;
  bool ok = true;
  for (size_t done = 0; ok && done < total; done += piece) {
    ok = SDL_AudioStreamPut(stream, bytes + done, static_cast<int>(std::min(piece, total - done))) == 0;
    drain();
  }
  // SDL 2's resampler holds back the clip's last frames and its flush does not release them after
  // a large put, so silence pushes them out; the result is then cut to the clip's length.
  const std::vector<std::uint8_t> silence(1024 * inFrameBytes, 0);
  for (int i = 0; ok && out.size() < wanted && i < 64; ++i) {
    ok = SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0;
    drain();
  }
  SDL_FreeAudioStream(stream);
  if (!ok) fail();
  out.resize(std::min(out.size(), wanted));
  return out;
}

void SdlAudioDevice::Release(Converted& c) {
  if (c.chunk) Mix_FreeChunk(c.chunk);
  c.chunk = nullptr;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = converted_.find(clip.get());
  if (it != converted_.end()) {
    const auto& held = it->second.clip;
    // The same address may belong to a new clip once the old one is gone.
    if (!held.owner_before(clip) && !clip.owner_before(held)) return it->second.chunk;
    Release(it->second);
    converted_.erase(it);
  }
  Converted c{clip, {}, nullptr};
  try {
    c.pcm = Convert(*clip, frequency_, format_, outputChannels_);
  } catch (const std::exception& e) {
    Log::Error(std::string("audio: ") + e.what());  // once per clip: the failure is kept
  }
  if (!c.pcm.empty() && c.pcm.size() <= std::numeric_limits<Uint32>::max()) {
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (!c.chunk) Log::Error("audio: " + clip->name + ": " + Mix_GetError());
  }
  return converted_.emplace(clip.get(), std::move(c)).first->second.chunk;
}

int SdlAudioDevice::FreeChannel() {
  // Paused channels count as playing for SDL_mixer, so a held voice keeps its channel.
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  const int have = static_cast<int>(channels_.size());
  if (have >= kMaxChannels) return -1;
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(have * 2, kMaxChannels))));
  return static_cast<int>(channels_.size()) > have ? have : -1;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice == voice) return static_cast<int>(i);
  return -1;
}

VoiceId SdlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                             std::optional<Vec3>) {
  if (!open_ || !clip) return kNoVoice;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return kNoVoice;
  const int ch = FreeChannel();
  if (ch < 0) {
    if (!warnedFull_)
      Log::Warning("audio: all " + std::to_string(kMaxChannels) + " channels busy; sounds dropped");
    warnedFull_ = true;
    return kNoVoice;
  }
  // The volume goes first so that the start of the sound is not heard at the channel's old volume.
  Mix_Volume(ch, MixerVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    Log::Error("audio: " + clip->name + ": " + Mix_GetError());
    return kNoVoice;
  }
  channels_[static_cast<size_t>(ch)] = {next_, std::move(clip)};
  return next_++;
}

void SdlAudioDevice::Stop(VoiceId voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channels_[static_cast<size_t>(ch)] = {};
}

void SdlAudioDevice::Pause(VoiceId voice) {
  if (const int ch = ChannelOf(voice); ch >= 0 && Mix_Playing(ch)) Mix_Pause(ch);
}

void SdlAudioDevice::Resume(VoiceId voice) {
  if (const int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixerVolume(volume));
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
  const int ch = ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

void SdlAudioDevice::StopAll() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Channel& c : channels_) c = {};
}

void SdlAudioDevice::Advance(double) {
  if (!open_) return;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice != kNoVoice && !Mix_Playing(static_cast<int>(i))) channels_[i] = {};
  for (auto it = converted_.begin(); it != converted_.end();) {
    if (it->second.clip.expired()) {
      Release(it->second);
      it = converted_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
