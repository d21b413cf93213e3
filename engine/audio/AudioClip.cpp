/*
 * Converts between WAV data and clips of signed 16-bit samples. Reading locates the fmt and data
 * chunks, validates the format, then decodes 8-bit PCM, 16-bit PCM or 32-bit float samples; a file
 * and a memory buffer take the same path through WavReader. Writing produces a fixed 44-byte
 * header followed by 16-bit PCM, whatever format the clip was read from. Problems in either
 * direction are thrown as WavError, prefixed with the file or clip name.
 */
#include "engine/audio/AudioClip.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Far above any real rate, and low enough that the byte-rate header field cannot overflow.
constexpr std::uint32_t kMaxSampleRate = 1'000'000;

// Builds the value from single bytes, lowest first, so neither the host's byte order nor the
// alignment of `p` matters.
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Read32(const std::uint8_t* p) {
  // Each byte is widened before shifting; p[3] << 24 as a plain int could run into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A four-character code as readable text; bytes outside printable ASCII appear as \xNN.
std::string FourCc(const std::uint8_t* p) {
  std::string out = "\"";
  for (int i = 0; i < 4; ++i) {
    if (p[i] >= 0x20 && p[i] < 0x7F && p[i] != '"' && p[i] != '\\') {
      out += static_cast<char>(p[i]);
    } else {
      static constexpr char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[p[i] >> 4];
      out += hex[p[i] & 0xF];
    }
  }
  return out + "\"";
}

// The fmt fields that decoding needs; `blockAlign` is the bytes in one frame (one sample for every
// channel) and `bits` the size of one sample.
struct Format {
  std::uint16_t tag;
  std::uint16_t channels;
  std::uint32_t sampleRate;
  std::uint16_t blockAlign;
  std::uint16_t bits;
};

// Holds views of the bytes and the source name, not copies, so both must outlive the reader.
class WavReader {
 public:
  WavReader(std::span<const std::uint8_t> bytes, std::string_view source) : bytes_(bytes), source_(source) {}

  AudioClip Read() {
    if (bytes_.size() < 12) {
      Fail("truncated header: " + std::to_string(bytes_.size()) +
           " bytes, shorter than the 12-byte RIFF header");
    }
    if (std::memcmp(bytes_.data(), "RIFF", 4) != 0) {
      Fail("wrong magic " + FourCc(bytes_.data()) + " at byte 0, expected \"RIFF\"");
    }
    if (std::memcmp(bytes_.data() + 8, "WAVE", 4) != 0) {
      Fail("wrong magic " + FourCc(bytes_.data() + 8) + " at byte 8, expected \"WAVE\"");
    }
    // Both chunks are located before either is interpreted, so a file with data ahead of fmt reads
    // the same way.
    FindChunks();
    if (!fmt_) Fail("no fmt chunk");
    if (!data_) Fail("no data chunk");
    const Format format = ParseFormat(*fmt_);
    return Decode(format, *data_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw WavError(std::string(source_) + ": " + what);
  }

  // The RIFF size field is often wrong in files from streaming writers, so the real file length
  // bounds the chunks instead.
  void FindChunks() {
    // The first chunk follows the RIFF tag, the size field and the WAVE tag, 4 bytes each.
    std::size_t at = 12;
    while (at < bytes_.size()) {
      if (bytes_.size() - at < 8) {
        Fail("truncated chunk header at byte " + std::to_string(at) + ": " +
             std::to_string(bytes_.size() - at) + " bytes left, a chunk header is 8");
      }
      const std::uint8_t* header = bytes_.data() + at;
      const std::uint32_t size = Read32(header + 4);
      // Cannot wrap, since at least 8 bytes are left here. Comparing `size` with what remains also
      // avoids adding a size taken from the file to an offset.
      const std::size_t remain = bytes_.size() - at - 8;
      const bool isFmt = std::memcmp(header, "fmt ", 4) == 0;
      const bool isData = std::memcmp(header, "data", 4) == 0;
      if (size > remain) {
        const std::string label = isFmt ? "fmt chunk" : isData ? "data chunk" : "chunk " + FourCc(header);
        Fail(label + " at byte " + std::to_string(at) + " runs past the end of the file: claims " +
             std::to_string(size) + " bytes, " + std::to_string(remain) + " remain");
      }
      const auto body = bytes_.subspan(at + 8, size);
      // The first chunk of each kind wins; later ones are skipped, though their sizes are still
      // checked. After an odd-sized last chunk without its pad byte, `at` ends one past the file
      // length, which also ends the loop.
      if (isFmt && !fmt_) fmt_ = body;
      if (isData && !data_) data_ = body;
      // Chunks of odd size are followed by a pad byte, which a last chunk may lack.
      at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
  }

  Format ParseFormat(std::span<const std::uint8_t> fmt) const {
    if (fmt.size() < 16) Fail("fmt chunk is " + std::to_string(fmt.size()) + " bytes, needs at least 16");
    // Bytes 8 to 11, the byte rate, are skipped, so a wrong value there does not make a file fail.
    Format f{Read16(&fmt[0]), Read16(&fmt[2]), Read32(&fmt[4]), Read16(&fmt[12]), Read16(&fmt[14])};
    if (f.tag == kFormatExtensible) {
      // The real format is the first two bytes of the sub-format GUID at offset 24.
      if (fmt.size() < 40) {
        Fail("extensible fmt chunk is " + std::to_string(fmt.size()) + " bytes, needs at least 40");
      }
      // Replacing the tag lets the checks below treat an extensible file like a plain PCM or float
      // one.
      f.tag = Read16(&fmt[24]);
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
      Fail("unsupported format tag " + std::to_string(f.tag) + ", only PCM (1) and float (3) are read");
    }
    if (f.tag == kFormatPcm && f.bits != 8 && f.bits != 16) {
      Fail("unsupported PCM bit depth " + std::to_string(f.bits) + ", only 8 and 16 are read");
    }
    if (f.tag == kFormatFloat && f.bits != 32) {
      Fail("unsupported float bit depth " + std::to_string(f.bits) + ", only 32 is read");
    }
    if (f.channels != 1 && f.channels != 2) {
      Fail("unsupported channel count " + std::to_string(f.channels) + ", only mono and stereo are read");
    }
    if (f.sampleRate == 0 || f.sampleRate > kMaxSampleRate) {
      Fail("sample rate " + std::to_string(f.sampleRate) + " is out of range (1 to " +
           std::to_string(kMaxSampleRate) + ")");
    }
    // 16-bit stereo gives 2 * (16 / 8) = 4. As channels and bits were checked above, this is at
    // least 1, so a matching block align is a nonzero divisor for Decode.
    const unsigned frameBytes = f.channels * (f.bits / 8u);
    if (f.blockAlign != frameBytes) {
      Fail("block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
           " channel(s) of " + std::to_string(f.bits) + " bits (" + std::to_string(frameBytes) + ")");
    }
    return f;
  }

  AudioClip Decode(const Format& f, std::span<const std::uint8_t> data) const {
    if (data.size() % f.blockAlign != 0) {
      Fail("data chunk size " + std::to_string(data.size()) + " is not a whole number of " +
           std::to_string(f.blockAlign) + "-byte frames");
    }
    AudioClip clip;
    clip.name = source_;
    clip.sampleRate = static_cast<int>(f.sampleRate);
    clip.channels = f.channels;
    // Counts samples over all channels, not frames: 8 bytes of 16-bit stereo are 4 samples in 2
    // frames, stored interleaved as in the file.
    const std::size_t count = data.size() / (f.bits / 8u);
    clip.samples.resize(count);
    const std::uint8_t* p = data.data();
    for (std::size_t i = 0; i < count; ++i) {
      switch (f.bits) {
        case 8:  // unsigned, 128 is silence
          // Shifts the range to signed and scales it: 0 becomes -32768, 128 becomes 0 and 255
          // becomes 32512.
          clip.samples[i] = static_cast<std::int16_t>((p[i] - 128) * 256);
          break;
        case 16:
          // The cast keeps the bit pattern, so 0xFFFF becomes -1.
          clip.samples[i] = static_cast<std::int16_t>(Read16(p + 2 * i));
          break;
        default: {
          const std::uint32_t bitsOf = Read32(p + 4 * i);
          float v;
          // Copies the bits into a float; reading the integer through a float pointer would break
          // the aliasing rules.
          std::memcpy(&v, &bitsOf, sizeof v);
          // NaN would make the conversion undefined; it is read as silence.
          if (std::isnan(v)) v = 0;
          // Clamping comes first so that louder values and infinities fit 16 bits. 1 gives 32767,
          // -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
          clip.samples[i] =
              static_cast<std::int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f));
        }
      }
    }
    return clip;
  }

  std::span<const std::uint8_t> bytes_;
  std::string_view source_;
  std::optional<std::span<const std::uint8_t>> fmt_;
  std::optional<std::span<const std::uint8_t>> data_;
};

// Writes the low 16 bits, low byte first, and drops anything above them.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // The low half goes first, which keeps the whole value little-endian.
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

}  // namespace

AudioClip LoadWav(const std::filesystem::path& path) {
  // A named local because the reader keeps only a view of it; errors show the full path, while the
  // finished clip is renamed to the file name without its extension.
  const std::string source = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw WavError(source + ": cannot open for reading");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw WavError(source + ": read failed");
  AudioClip clip = WavReader(bytes, source).Read();
  clip.name = path.stem().string();
  return clip;
}

// `name` serves both as the prefix of error messages and as the clip's name.
AudioClip LoadWavFromMemory(std::span<const std::uint8_t> bytes, std::string_view name) {
  return WavReader(bytes, name).Read();
}

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
  // Throws on every call, so the code after each check can count on the condition it tested.
  const auto fail = [&](const std::string& what) { throw WavError(clip.name + ": cannot encode: " + what); };
  if (clip.channels != 1 && clip.channels != 2) {
    fail("channel count " + std::to_string(clip.channels) + ", only mono and stereo are written");
  }
  if (clip.sampleRate < 1 || static_cast<std::uint32_t>(clip.sampleRate) > kMaxSampleRate) {
    fail("sample rate " + std::to_string(clip.sampleRate) + " is out of range (1 to " +
         std::to_string(kMaxSampleRate) + ")");
  }
  if (clip.samples.size() % static_cast<std::size_t>(clip.channels) != 0) {
    fail(std::to_string(clip.samples.size()) + " samples is not a whole number of " +
         std::to_string(clip.channels) + "-channel frames");
  }
  const std::size_t dataBytes = clip.samples.size() * 2;
  // The RIFF size field holds 36 plus the data size in 32 bits, so the limit leaves room for those
  // 36 bytes.
  if (dataBytes > 0xFFFFFFFFu - 36) fail("more data than a WAV file can hold");
  const auto channels = static_cast<std::uint32_t>(clip.channels);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The file length without the first 8 bytes: 4 for WAVE, 8 + 16 for the fmt chunk and 8 for the
  // data header. Samples take 2 bytes each, so the data size is even and needs no pad byte.
  Put32(out, static_cast<std::uint32_t>(36 + dataBytes));
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second: 48000 Hz stereo gives 192000. The rate limit keeps this at 4,000,000 or
  // less.
  Put32(out, rate * channels * 2);
  Put16(out, channels * 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, static_cast<std::uint32_t>(dataBytes));
  for (std::int16_t s : clip.samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

void SaveWav(const AudioClip& clip, const std::filesystem::path& path) {
  // Encoding comes before the file is opened, because opening truncates it: a clip that cannot be
  // encoded leaves an existing file untouched.
  const std::vector<std::uint8_t> bytes = EncodeWav(clip);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw WavError(path.string() + ": cannot open for writing");
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the stream is tested afterwards to catch a write that
  // fails only then.
  out.close();
  if (!out) throw WavError(path.string() + ": write failed");
}

}  // namespace engine
