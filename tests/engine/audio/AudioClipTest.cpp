/*
 * Tests the WAV reader and writer against files built byte by byte in memory, with a few round
 * trips through disk. Small helpers nest from the inside out: number writers fill a chunk body,
 * Chunk adds its header, and Riff wraps the chunks into a file. Valid files are compared sample by
 * sample after conversion to 16 bits, and broken ones by the exact error text that ErrorOf
 * captures. Because those texts contain byte offsets, a change to a helper's layout also changes
 * the expected messages.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV requires: 0x1234 becomes 34 12. Bits above the lowest 16 are
// dropped, which lets Put32 pass a shifted half directly.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutFloat(Bytes& b, float f) {
  std::uint32_t v;
  // Copies the bit pattern rather than converting the value, so -0.5f is stored as 0xBF000000 and
  // written as 00 00 00 BF.
  std::memcpy(&v, &f, 4);
  Put32(b, v);
}

// A chunk with an explicit size field, so that tests can lie about it; odd sizes get their pad byte.
Bytes Chunk(const char* id, const Bytes& body, std::uint32_t claimedSize) {
  // Takes exactly four characters and leaves out the terminator, so the id must have at least
  // four, which is why "fmt " carries a space.
  Bytes b(id, id + 4);
  Put32(b, claimedSize);
  b.insert(b.end(), body.begin(), body.end());
  // The pad byte is not counted in the size field: a 3-byte body claims 3 but occupies 4 after its
  // header.
  if (body.size() % 2) b.push_back(0);
  return b;
}
Bytes Chunk(const char* id, const Bytes& body) {
  return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// Builds the 16-byte basic format body and derives the two dependent fields. Stereo at 16 bits
// gives a block align of 4, and at 44100 Hz a byte rate of 176400. The division is integral, so
// mono with 4 bits gives an align of 0.
Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes b;
  const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * align);
  Put16(b, align);
  Put16(b, bits);
  return b;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  // The size counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size field
  // itself.
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes Pcm16(std::initializer_list<int> samples) {
  Bytes b;
  // The cast keeps the two's complement bits, so -2 is stored as 0xFFFE.
  for (int s : samples) Put16(b, static_cast<std::uint16_t>(s));
  return b;
}

// The WavError text `f` throws, or "no error".
template <class F>
std::string ErrorOf(F f) {
  // Only WavError is turned into text; another exception type escapes and fails the test.
  try {
    f();
  } catch (const WavError& e) {
    return e.what();
  }
  return "no error";
}

AudioClip MakeClip(int channels, int rate, std::size_t frames) {
  AudioClip clip;
  clip.name = "tone";
  clip.channels = channels;
  clip.sampleRate = rate;
  // Counts samples, not frames, so stereo gets two values per frame. From the third value on, the
  // pattern spreads over the 16-bit range: i = 2 gives 15838 - 32768 = -16930. The subtraction is
  // unsigned and may wrap, but the cast keeps the low 16 bits, which hold the intended value.
  for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
    // Covers both extremes and negative values, which a sign slip in the codec would break.
    clip.samples.push_back(static_cast<std::int16_t>(i == 0   ? -32768
                                                     : i == 1 ? 32767
                                                              : (i * 7919) % 65536 - 32768));
  }
  return clip;
}

TEST(AudioClip, LengthInSecondsCountsFramesNotSamples) {
  // This clip has 88200 samples in 44100 frames, so dividing samples by the rate would wrongly
  // give 2 seconds.
  EXPECT_DOUBLE_EQ(MakeClip(2, 44100, 44100).LengthSeconds(), 1.0);
  EXPECT_DOUBLE_EQ(MakeClip(1, 44100, 22050).LengthSeconds(), 0.5);
  EXPECT_EQ(MakeClip(2, 8000, 300).FrameCount(), 300u);
  EXPECT_DOUBLE_EQ(AudioClip{}.LengthSeconds(), 0.0);
}

TEST(AudioClip, EncodedClipsReadBackUnchanged) {
  for (int channels : {1, 2}) {
    const AudioClip clip = MakeClip(channels, channels == 1 ? 22050 : 44100, 1001);
    const Bytes bytes = EncodeWav(clip);
    // The 44 bytes are the 12-byte RIFF header, the fmt chunk of 8 + 16 bytes and the 8-byte data
    // header. With 1001 frames the mono file is 44 + 2002 = 2046 bytes.
    ASSERT_EQ(bytes.size(), 44 + clip.samples.size() * 2);
    const AudioClip back = LoadWavFromMemory(bytes, "tone");
    EXPECT_EQ(back.name, "tone");
    EXPECT_EQ(back.channels, channels);
    EXPECT_EQ(back.sampleRate, clip.sampleRate);
    EXPECT_EQ(back.samples, clip.samples);
  }
}

TEST(AudioClip, SavedFileLoadsWithItsStemAsName) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("gatehold_wav_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const AudioClip clip = MakeClip(2, 48000, 500);
  SaveWav(clip, dir / "enemy_death.wav");
  const AudioClip back = LoadWav(dir / "enemy_death.wav");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(back.name, "enemy_death");
  EXPECT_EQ(back.sampleRate, 48000);
  EXPECT_EQ(back.samples, clip.samples);
}

TEST(AudioClip, MissingFilesAndUnwritableClipsAreNamed) {
  EXPECT_EQ(ErrorOf([] { LoadWav("/nonexistent/gatehold/none.wav"); }),
            "/nonexistent/gatehold/none.wav: cannot open for reading");
  EXPECT_EQ(ErrorOf([] { SaveWav(MakeClip(1, 44100, 4), "/nonexistent/gatehold/out.wav"); }),
            "/nonexistent/gatehold/out.wav: cannot open for writing");
  AudioClip odd = MakeClip(2, 44100, 4);
  // Leaves 7 of 8 samples, so the last stereo frame lacks its second channel.
  odd.samples.pop_back();
  EXPECT_EQ(ErrorOf([&] { EncodeWav(odd); }),
            "tone: cannot encode: 7 samples is not a whole number of 2-channel frames");
  AudioClip surround = MakeClip(1, 44100, 6);
  // Six samples make one whole 6-channel frame, so the channel count is the only thing left to
  // refuse.
  surround.channels = 6;
  EXPECT_EQ(ErrorOf([&] { EncodeWav(surround); }),
            "tone: cannot encode: channel count 6, only mono and stereo are written");
  AudioClip still = MakeClip(1, 0, 6);
  EXPECT_EQ(ErrorOf([&] { EncodeWav(still); }),
            "tone: cannot encode: sample rate 0 is out of range (1 to 1000000)");
}

TEST(AudioClip, EightBitAndFloatSamplesAreConvertedTo16Bit) {
  const AudioClip u8 =
      LoadWavFromMemory(Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8)), Chunk("data", {0, 128, 255})}), "u8");
  // Unsigned 8-bit samples are centred on 128 and scaled by 256: 0 becomes -32768, 128 becomes 0,
  // and 255 becomes 127 * 256 = 32512.
  EXPECT_EQ(u8.samples, (std::vector<std::int16_t>{-32768, 0, 32512}));

  Bytes floats;
  for (float f : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                  std::numeric_limits<float>::infinity()}) {
    PutFloat(floats, f);
  }
  const AudioClip f32 =
      LoadWavFromMemory(Riff({Chunk("fmt ", Fmt(3, 2, 44100, 32)), Chunk("data", floats)}), "f32");
  EXPECT_EQ(f32.channels, 2);
  // Floats scale by 32767, so -1 gives -32767 and not -32768, and 0.5 gives 16383.5, rounded to
  // 16384. Values beyond 1 in size, infinity included, are clamped, and NaN becomes silence.
  EXPECT_EQ(f32.samples, (std::vector<std::int16_t>{-32767, 0, 16384, 32767, 32767, -32767, 0, 32767}));

  // The extensible header keeps the real format in its sub-format GUID.
  Bytes ext = Fmt(0xFFFE, 1, 44100, 32);
  // The size of the extension: the 2 + 4 + 2 + 14 bytes that follow. With the basic 16 bytes and
  // this field, the body reaches the 40 bytes the reader demands.
  Put16(ext, 22);
  Put16(ext, 32);
  Put32(ext, 4);
  // The sub-format begins with the real tag, here 3 for float; the outer tag 0xFFFE only says to
  // look here.
  Put16(ext, 3);
  for (std::uint8_t g :
       {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) {
    ext.push_back(g);
  }
  Bytes half;
  PutFloat(half, -0.5f);
  const AudioClip fx = LoadWavFromMemory(Riff({Chunk("fmt ", ext), Chunk("data", half)}), "ext");
  EXPECT_EQ(fx.samples, (std::vector<std::int16_t>{-16384}));
}

TEST(AudioClip, OtherChunksAreSkippedInAnyOrder) {
  // An odd-sized LIST chunk with its pad byte, and the data chunk before the fmt chunk.
  const Bytes file = Riff({Chunk("LIST", {'I', 'N', 'F'}), Chunk("data", Pcm16({1, -2, 3, -4})),
                           Chunk("fmt ", Fmt(1, 2, 44100, 16))});
  // The LIST body takes 3 bytes plus its pad, so the data chunk starts at byte 24; a reader that
  // forgot the pad would look for it at 23. As the format arrives last, the samples can only be
  // interpreted once the whole chunk list has been walked.
  const AudioClip clip = LoadWavFromMemory(file, "mixed");
  EXPECT_EQ(clip.channels, 2);
  EXPECT_EQ(clip.FrameCount(), 2u);
  EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{1, -2, 3, -4}));
}

struct Malformed {
  std::string name;
  Bytes bytes;
  std::string message;  // the whole text after "<name>: "
};

// Each row damages an otherwise plausible file. The valid base has the fmt chunk at byte 12, the
// data chunk at 36 and its end at 48, which is where the offsets in the messages come from.
std::vector<Malformed> MalformedFiles() {
  const Bytes fmt16 = Chunk("fmt ", Fmt(1, 1, 44100, 16));
  const Bytes data4 = Chunk("data", Pcm16({1, 2}));
  Bytes riffOnly = Riff({fmt16, data4});
  riffOnly.resize(10);
  Bytes rifx = Riff({fmt16, data4});
  rifx[3] = 'X';
  Bytes avi = Riff({fmt16, data4});
  std::memcpy(avi.data() + 8, "AVI ", 4);
  Bytes shortFmt = Fmt(1, 1, 44100, 16);
  // Chunk takes its size from the body, so this one honestly claims 14 bytes and fails for being
  // too short, not for running past the end.
  shortFmt.resize(14);
  Bytes badAlign = Fmt(1, 2, 44100, 16);
  // Offset 12 is the low byte of the block align, after two 2-byte and two 4-byte fields; the
  // value changes from 4 to 2.
  badAlign[12] = 2;
  Bytes tail = Riff({fmt16, data4});
  // Added after Riff has computed its size, so the RIFF size field does not cover these bytes, yet
  // they must still be reported.
  tail.insert(tail.end(), {'J', 'U', 'N', 'K'});
  // Some rows break more than one rule, so the order of the reader's checks matters: the adpcm row
  // also has a block align of 0, but the format tag must be reported first.
  return {
      {"empty", {}, "truncated header: 0 bytes, shorter than the 12-byte RIFF header"},
      {"truncated header", riffOnly, "truncated header: 10 bytes, shorter than the 12-byte RIFF header"},
      {"big-endian magic", rifx, "wrong magic \"RIFX\" at byte 0, expected \"RIFF\""},
      {"not wave", avi, "wrong magic \"AVI \" at byte 8, expected \"WAVE\""},
      {"binary magic", Bytes{0x00, 0xFF, 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
       "wrong magic \"\\x00\\xFFFF\" at byte 0, expected \"RIFF\""},
      {"data past end", Riff({fmt16, Chunk("data", Pcm16({1, 2}), 800)}),
       "data chunk at byte 36 runs past the end of the file: claims 800 bytes, 4 remain"},
      {"fmt past end", Riff({Chunk("fmt ", Fmt(1, 1, 44100, 16), 0x7FFFFFFF)}),
       "fmt chunk at byte 12 runs past the end of the file: claims 2147483647 bytes, 16 remain"},
      {"other chunk past end", Riff({fmt16, data4, Chunk("LIST", {1, 2}, 9)}),
       "chunk \"LIST\" at byte 48 runs past the end of the file: claims 9 bytes, 2 remain"},
      {"trailing bytes", tail, "truncated chunk header at byte 48: 4 bytes left, a chunk header is 8"},
      {"no fmt", Riff({data4}), "no fmt chunk"},
      {"no data", Riff({fmt16}), "no data chunk"},
      {"short fmt", Riff({Chunk("fmt ", shortFmt), data4}), "fmt chunk is 14 bytes, needs at least 16"},
      {"adpcm", Riff({Chunk("fmt ", Fmt(2, 1, 44100, 4)), data4}),
       "unsupported format tag 2, only PCM (1) and float (3) are read"},
      {"short extensible", Riff({Chunk("fmt ", Fmt(0xFFFE, 1, 44100, 16)), data4}),
       "extensible fmt chunk is 16 bytes, needs at least 40"},
      {"24-bit", Riff({Chunk("fmt ", Fmt(1, 1, 44100, 24)), Chunk("data", {1, 2, 3})}),
       "unsupported PCM bit depth 24, only 8 and 16 are read"},
      {"double", Riff({Chunk("fmt ", Fmt(3, 1, 44100, 64)), data4}),
       "unsupported float bit depth 64, only 32 is read"},
      {"six channels", Riff({Chunk("fmt ", Fmt(1, 6, 44100, 16)), data4}),
       "unsupported channel count 6, only mono and stereo are read"},
      {"no channels", Riff({Chunk("fmt ", Fmt(1, 0, 44100, 16)), data4}),
       "unsupported channel count 0, only mono and stereo are read"},
      {"zero rate", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), data4}),
       "sample rate 0 is out of range (1 to 1000000)"},
      {"block align", Riff({Chunk("fmt ", badAlign), data4}),
       "block align 2 does not match 2 channel(s) of 16 bits (4)"},
      {"partial frame", Riff({Chunk("fmt ", Fmt(1, 2, 44100, 16)), Chunk("data", Pcm16({1, 2, 3}))}),
       "data chunk size 6 is not a whole number of 4-byte frames"},
  };
}

TEST(AudioClip, MalformedFilesAreRefusedWithTheirNameAndTheFault) {
  for (const Malformed& row : MalformedFiles()) {
    EXPECT_EQ(ErrorOf([&] { LoadWavFromMemory(row.bytes, row.name); }), row.name + ": " + row.message);
  }
}

TEST(AudioClip, MalformedFileOnDiskNamesItsPath) {
  const auto path =
      std::filesystem::temp_directory_path() / ("gatehold_bad_" + std::to_string(::getpid()) + ".wav");
  // The explicit length is needed because the text contains zero bytes, which would otherwise end
  // it early. The temporary stream closes at the end of this statement, so the file is complete
  // before LoadWav opens it.
  std::ofstream(path, std::ios::binary) << std::string("RIFF\x04\0\0\0WAVE", 12);
  const std::string error = ErrorOf([&] { LoadWav(path); });
  std::filesystem::remove(path);
  EXPECT_EQ(error, path.string() + ": no fmt chunk");
}

}  // namespace
}  // namespace engine
