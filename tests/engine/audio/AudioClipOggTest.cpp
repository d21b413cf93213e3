// The Ogg Vorbis reader on the game's own music and on damaged copies of it: each damage is
// refused with the file's name and what is wrong, never a crash (the sanitizers watch the decoder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kSounds = fs::path(GATEHOLD_GENERATED_ASSET_DIR) / "sounds";
// sfxgen's loops as WAV, before the build encodes them.
const fs::path kLoops = fs::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "music-loops";

Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ErrorOf(const Bytes& bytes, const std::string& name) {
  try {
    LoadOggFromMemory(bytes, name);
  } catch (const WavError& e) {
    return e.what();
  }
  return "no error";
}

// Where each page of a well-formed Ogg file starts.
std::vector<std::size_t> PageStarts(const Bytes& ogg) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at + 27 <= ogg.size();) {
    starts.push_back(at);
    std::size_t size = 27u + ogg[at + 26];
    for (std::size_t s = 0; s < ogg[at + 26]; ++s) size += ogg[at + 27 + s];
    at += size;
  }
  return starts;
}

// `ogg` with every page's checksum made right again, so a change reaches the checks behind it.
Bytes Rechecked(Bytes ogg) {
  const std::vector<std::size_t> starts = PageStarts(ogg);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t begin = starts[i], end = i + 1 < starts.size() ? starts[i + 1] : ogg.size();
    std::fill_n(ogg.begin() + static_cast<long>(begin) + 22, 4, 0);
    std::uint32_t crc = 0;
    for (std::size_t b = begin; b < end; ++b) {
      crc ^= static_cast<std::uint32_t>(ogg[b]) << 24;
      for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ ((crc & 0x80000000u) ? 0x04C11DB7u : 0u);
    }
    for (int k = 0; k < 4; ++k)
      ogg[begin + 22 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));
  }
  return ogg;
}

void PutGranule(Bytes& ogg, std::size_t page, std::uint64_t granule) {
  for (int k = 0; k < 8; ++k)
    ogg[page + 6 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(granule >> (8 * k));
}

// The decoded music is the loop sfxgen made, frame for frame: as long, at the same rate, close to
// it throughout, and still seamless by sfxgen's own measure (the step from the last frame to the
// first no larger than any step inside the loop).
TEST(AudioClipOgg, TheGamesMusicDecodesToItsLoopFrameForFrame) {
  for (const char* name : {"menu_music", "battle_music"}) {
    SCOPED_TRACE(name);
    const AudioClip loop = LoadWav(kLoops / (std::string(name) + ".wav"));
    const AudioClip music = LoadOggFromMemory(Read(kSounds / (std::string(name) + ".ogg")), name);
    ASSERT_EQ(music.FrameCount(), loop.FrameCount());
    EXPECT_EQ(music.sampleRate, loop.sampleRate);
    ASSERT_EQ(music.channels, loop.channels);
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < loop.samples.size(); ++i) {
      const double s = loop.samples[i], d = s - music.samples[i];
      signal += s * s;
      noise += d * d;
    }
    EXPECT_GT(10 * std::log10(signal / noise), 20) << "signal to noise in dB";
    const std::size_t frames = music.FrameCount(), channels = 2;
    for (std::size_t c = 0; c < channels; ++c) {
      const auto at = [&](std::size_t f) { return int{music.samples[f * channels + c]}; };
      int largestStep = 0;
      for (std::size_t f = 1; f < frames; ++f)
        largestStep = std::max(largestStep, std::abs(at(f) - at(f - 1)));
      EXPECT_LE(std::abs(at(0) - at(frames - 1)), largestStep)
          << "channel " << c << " jumps at the loop point";
    }
  }
}

TEST(AudioClipOgg, DamagedFilesAreRefusedWithTheirNameAndTheFault) {
  const Bytes music = Read(kSounds / "menu_music.ogg");
  const std::vector<std::size_t> pages = PageStarts(music);
  ASSERT_GT(pages.size(), 10u);
  const std::size_t last = pages.back(), half = music.size() / 2;
  std::uint64_t frames = 0;  // the last page's granule position
  for (int k = 7; k >= 0; --k) frames = frames << 8 | music[last + 6 + static_cast<std::size_t>(k)];
  const std::size_t halfPage = *std::prev(std::upper_bound(pages.begin(), pages.end(), half));
  const auto changed = [&](auto change) {
    Bytes b = music;
    change(b);
    return b;
  };
  const auto cut = [&](std::size_t size) {
    return Bytes(music.begin(), music.begin() + static_cast<long>(size));
  };
  // One page holding an Opus stream's first header.
  Bytes opus = {'O', 'g', 'g', 'S', 0, 0x06};  // the stream's first and last page
  opus.resize(26);                             // granule, serial, sequence and checksum 0
  const std::string head("OpusHead\x01\x02\x00\x00\x80\xBB\x00\x00\x00\x00\x00", 19);
  opus.push_back(1);  // one segment
  opus.push_back(static_cast<std::uint8_t>(head.size()));
  opus.insert(opus.end(), head.begin(), head.end());
  opus = Rechecked(opus);
  const struct {
    const char* name;
    Bytes bytes;
    std::string says;  // after "<name>: ", the whole text or (where the decoder's count shows) its end
  } rows[] = {
      {"empty", {}, "not an Ogg file: no \"OggS\" page at byte 0"},
      {"a WAV file", EncodeWav(AudioClip{"tone", 8000, 1, {1, 2, 3}}),
       "not an Ogg file: no \"OggS\" page at byte 0"},
      {"cut in half", cut(half),
       "page at byte " + std::to_string(halfPage) + " runs past the end of the file: claims " +
           std::to_string(*std::upper_bound(pages.begin(), pages.end(), half) - halfPage) + " bytes, " +
           std::to_string(half - halfPage) + " remain"},
      {"cut after a page", cut(pages[5]), "ends without an end-of-stream page: the file is cut short"},
      {"cut in a page header", cut(pages[5] + 10),
       "page at byte " + std::to_string(pages[5]) + " is cut short: 10 bytes, a page header is 27"},
      {"a flipped bit", changed([&](Bytes& b) { b[half] ^= 1; }),
       "page at byte " + std::to_string(halfPage) + " fails its checksum"},
      {"a page of a second stream", Rechecked(changed([&](Bytes& b) { b[pages[3] + 14] ^= 1; })),
       "page at byte " + std::to_string(pages[3]) + " belongs to a second stream; only one is read"},
      {"a page after the end",
       changed([&](Bytes& b) { b.insert(b.end(), music.begin() + static_cast<long>(last), music.end()); }),
       "page at byte " + std::to_string(music.size()) + " follows the end-of-stream page"},
      {"Ogg version 1", Rechecked(changed([&](Bytes& b) { b[0 + 4] = 1; })),
       "page at byte 0 has unsupported Ogg version 1"},
      {"an Opus file", opus, "the Vorbis stream does not start with a Vorbis identification header"},
      {"a damaged setup header", Rechecked(changed([&](Bytes& b) {
         const auto setup =
             std::search(b.begin(), b.end(), std::begin("\x05vorbis"), std::end("\x05vorbis") - 1);
         std::fill_n(setup + 7, 40, 0xFF);
       })),
       "the Vorbis stream has a malformed setup header"},
      // Debian's stb_vorbis, told of more comments than its header holds, writes past its memory.
      {"a comment count past the header's end", Rechecked(changed([&](Bytes& b) {
         const auto comments =
             std::search(b.begin(), b.end(), std::begin("\x03vorbis"), std::end("\x03vorbis") - 1);
         const auto count = comments + 11 + static_cast<long>(comments[7] | comments[8] << 8);
         std::fill_n(count, 4, 0x7F);
       })),
       "the Vorbis comment header runs past its end"},
      {"a last page claiming more frames",
       Rechecked(changed([&](Bytes& b) { PutGranule(b, last, frames + 1000); })),
       "frames, its last page gives " + std::to_string(frames + 1000)},
      {"a last page claiming an hour of frames",
       Rechecked(changed([&](Bytes& b) { PutGranule(b, last, 3600 * 44100); })),
       "its last page gives 158760000 frames, more than the 64 MiB a clip may decode to"},
  };
  ASSERT_EQ(LoadOggFromMemory(music, "menu_music").FrameCount(), frames);
  for (const auto& row : rows) {
    const std::string error = ErrorOf(row.bytes, row.name);
    EXPECT_TRUE(error.starts_with(row.name + std::string(": ")) && error.ends_with(row.says))
        << error << "\nwanted: " << row.says;
  }
}

}  // namespace
}  // namespace engine
