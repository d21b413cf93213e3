#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/AudioDevice.hpp"

struct Mix_Chunk;

namespace engine {

/// Sound output through SDL_mixer: 44100 Hz stereo, one mixer channel per voice (more channels
/// are allocated as needed, up to kMaxChannels). Each clip is converted to the device's format
/// once and kept while the clip lives. Positions of one-shots are not spatialised. When no sound
/// device can be opened (no sound card, a CI machine) it logs once and stays silent: nothing
/// plays and no voice is ever playing. One at a time: SDL_mixer has a single output.
class SdlAudioDevice : public AudioDevice {
 public:
  /// The most voices sounding at once; a play beyond that is dropped (logged once).
  static constexpr int kMaxChannels = 256;

  /// Opens the sound device (initialising SDL's audio subsystem if needed).
  SdlAudioDevice();
  /// Stops every voice, frees the converted clips and closes the device.
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  /// False when the device could not be opened and this device is silent.
  bool IsOpen() const { return open_; }
  /// Mixer channels allocated now (grows with the number of voices sounding at once).
  int ChannelCount() const { return static_cast<int>(channels_.size()); }
  /// The output's rate (Hz), sample format (SDL_AudioFormat) and channel count; zeros when silent.
  int Frequency() const { return frequency_; }
  std::uint16_t Format() const { return format_; }
  int OutputChannels() const { return outputChannels_; }

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
               std::optional<Vec3> position) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;
  /// Frees the hold on clips whose voices the mixer has finished, and the converted copies of
  /// clips nobody holds any more.
  void Advance(double realSeconds) override;

  /// The clip's samples converted to raw PCM of the given SDL format, rate and channel count;
  /// empty for a clip with no frames. Throws std::runtime_error naming the clip when SDL cannot
  /// convert it (for example a rate of 0 or more than two channels).
  static std::vector<std::uint8_t> Convert(const AudioClip& clip, int frequency, std::uint16_t format,
                                           int channels);

 private:
  struct Converted {
    std::weak_ptr<const AudioClip> clip;
    std::vector<std::uint8_t> pcm;  // the chunk's samples; Mix_QuickLoad_RAW does not copy them
    Mix_Chunk* chunk = nullptr;     // null for clips that cannot be played
  };
  struct Channel {
    VoiceId voice = kNoVoice;
    std::shared_ptr<const AudioClip> clip;  // keeps the converted samples alive while bound
  };

  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  int FreeChannel();
  int ChannelOf(VoiceId voice) const;
  void Release(Converted& c);

  bool open_ = false;
  bool ownsSubsystem_ = false;
  bool warnedFull_ = false;
  int frequency_ = 0;
  std::uint16_t format_ = 0;
  int outputChannels_ = 0;
  VoiceId next_ = 1;
  std::vector<Channel> channels_;
  std::unordered_map<const AudioClip*, Converted> converted_;
};

}  // namespace engine
