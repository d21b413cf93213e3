#pragma once
// Sound data in memory, the WAV files it is read from and written to, and the Ogg Vorbis files
// it is read from.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/WavError.hpp"

namespace engine {

/// A sound as 16-bit PCM: `channels` samples per frame, interleaved (left, right for stereo).
struct AudioClip {
  /// File name without folder and extension for clips read by LoadWav ("shoot").
  std::string name;
  /// Frames per second.
  int sampleRate = 44100;
  /// 1 for mono, 2 for stereo.
  int channels = 1;
  /// FrameCount() * channels samples, full scale -32768 to 32767.
  std::vector<std::int16_t> samples;

  std::size_t FrameCount() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  /// Play length in seconds at the clip's own sample rate.
  double LengthSeconds() const {
    return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
  }
};

/// Reads a RIFF/WAVE file: PCM 8 or 16 bit, or 32-bit float (plain or extensible format), mono or
/// stereo, 1 to 1 000 000 Hz; 8-bit and float samples are converted to 16 bit (float clamped to
/// [-1, 1], NaN read as 0). Chunks other than fmt and data are skipped; the first of each is used.
/// Throws WavError naming `path` when the file cannot be read or is malformed or unsupported.
AudioClip LoadWav(const std::filesystem::path& path);

/// As LoadWav, from bytes in memory; `name` becomes the clip's name and starts every error message.
AudioClip LoadWavFromMemory(std::span<const std::uint8_t> bytes, std::string_view name);

/// Reads an Ogg Vorbis file image: one stream, mono or stereo, 1 to 1 000 000 Hz, decoding to at
/// most 64 MiB of samples; `name` starts every error message. The clip has exactly the frames the
/// stream's last page gives, so a loop keeps its length. Throws WavError naming `name` when a
/// page is cut short, fails its checksum or belongs to a second stream, when the stream has no end,
/// when its headers do not hold what they claim or its Vorbis data does not decode.
AudioClip LoadOggFromMemory(std::span<const std::uint8_t> bytes, std::string_view name);

/// The clip as a 16-bit PCM WAV file image (44-byte header, then the samples).
/// Throws WavError naming the clip when it is not mono or stereo, its rate is outside 1 to 1 000 000 Hz,
/// or its sample count is not whole frames.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

/// Writes EncodeWav(clip) to `path`, replacing the file. Throws WavError naming `path` on failure.
void SaveWav(const AudioClip& clip, const std::filesystem::path& path);

}  // namespace engine
