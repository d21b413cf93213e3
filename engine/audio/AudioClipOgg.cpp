// Ogg Vorbis files, decoded by stb_vorbis. stb_vorbis takes the stream's pages on trust, so the
// pages are walked first: each must lie inside the file and pass its checksum, all must belong to
// one stream, the last must close it, and the comment header must hold the comments it counts.
// The last page's granule position is the stream's length in frames, which the decoded clip must
// match exactly (a loop must not gain or lose a frame).
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

constexpr std::size_t kPageHeaderBytes = 27;
constexpr std::uint8_t kEndOfStream = 0x04;
// The identification and comment headers hold a few tags; a bound keeps the decoder's list of
// comments within its memory.
constexpr std::size_t kMaxHeaderBytes = std::size_t{64} << 10;
// Far above any real rate, as for WAV files.
constexpr std::uint32_t kMaxSampleRate = 1'000'000;
// The decoder counts bytes in an int.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;
// What the decoder may use (DecoderError names it): the game's music needs about 200 KiB.
constexpr std::size_t kDecoderBytes = std::size_t{2} << 20;
// Decoded clips stay within what the asset database reads of a WAV file.
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t{64} << 20;

std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0.
std::uint32_t PageCrc(std::span<const std::uint8_t> page) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r << 1) ^ ((r & 0x80000000u) ? 0x04C11DB7u : 0u);
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    // The checksum field itself (bytes 22 to 25) counts as zero.
    const std::uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
    crc = (crc << 8) ^ table[(crc >> 24) ^ byte];
  }
  return crc;
}

const char* DecoderError(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "needs more than the 2 MiB of decoder memory a clip may use";
    case VORBIS_feature_not_supported:
      return "uses a feature the decoder lacks (floor 0)";
    case VORBIS_too_many_channels:
      return "has too many channels";
    case VORBIS_unexpected_eof:
      return "ends inside its headers";
    case VORBIS_invalid_setup:
      return "has a malformed setup header";
    case VORBIS_invalid_stream:
      return "has a malformed packet";
    case VORBIS_invalid_first_page:
      return "does not start with a Vorbis identification header";
    case VORBIS_bad_packet_type:
      return "has a header packet of the wrong type";
    case VORBIS_ogg_skeleton_not_supported:
      return "holds an Ogg skeleton stream";
    default:
      return "is malformed";
  }
}

class OggReader {
 public:
  OggReader(std::span<const std::uint8_t> bytes, std::string_view source) : bytes_(bytes), source_(source) {}

  AudioClip Read() {
    if (bytes_.size() > kMaxFileBytes) {
      Fail(std::to_string(bytes_.size()) + " bytes, more than the " + std::to_string(kMaxFileBytes >> 20) +
           " MiB an Ogg file may hold");
    }
    const std::uint64_t frames = WalkPages();
    // The decoder works in memory of ours, a fixed amount: a hostile setup header cannot ask for
    // more, and a stream it gives up on cannot leak what it took (stb_vorbis loses its scratch
    // memory on some failures when it allocates for itself).
    std::vector<char> memory(kDecoderBytes);
    const stb_vorbis_alloc arena{memory.data(), static_cast<int>(memory.size())};
    int error = 0;
    const std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(
        stb_vorbis_open_memory(bytes_.data(), static_cast<int>(bytes_.size()), &error, &arena),
        &stb_vorbis_close);
    if (!vorbis) Fail(std::string("the Vorbis stream ") + DecoderError(error));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels != 1 && info.channels != 2) {
      Fail("unsupported channel count " + std::to_string(info.channels) + ", only mono and stereo are read");
    }
    if (info.sample_rate == 0 || info.sample_rate > kMaxSampleRate) {
      Fail("sample rate " + std::to_string(info.sample_rate) + " is out of range (1 to " +
           std::to_string(kMaxSampleRate) + ")");
    }
    if (frames > kMaxDecodedBytes / (2 * static_cast<std::uint64_t>(info.channels))) {
      Fail("its last page gives " + std::to_string(frames) + " frames, more than the " +
           std::to_string(kMaxDecodedBytes >> 20) + " MiB a clip may decode to");
    }
    AudioClip clip;
    clip.sampleRate = static_cast<int>(info.sample_rate);
    clip.channels = info.channels;
    clip.samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels));
    std::uint64_t done = 0;
    std::array<short, 4096> block{};
    for (;;) {
      const int got = stb_vorbis_get_frame_short_interleaved(vorbis.get(), info.channels, block.data(),
                                                             static_cast<int>(block.size()));
      if (got <= 0) break;
      if (done + static_cast<std::uint64_t>(got) > frames) {
        Fail("decodes past the " + std::to_string(frames) + " frames its last page gives");
      }
      std::memcpy(clip.samples.data() + done * static_cast<std::uint64_t>(info.channels), block.data(),
                  static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels) * sizeof(short));
      done += static_cast<std::uint64_t>(got);
    }
    if (done != frames) {
      Fail("decodes to " + std::to_string(done) + " frames, its last page gives " + std::to_string(frames));
    }
    return clip;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw WavError(std::string(source_) + ": " + what);
  }

  // Checks every page and returns the last one's granule position.
  std::uint64_t WalkPages() const {
    if (bytes_.size() < 4 || std::memcmp(bytes_.data(), "OggS", 4) != 0) {
      Fail("not an Ogg file: no \"OggS\" page at byte 0");
    }
    std::uint64_t granule = 0;
    bool ended = false;
    // The first two packets, the identification and comment headers, gathered for CheckComments.
    std::vector<std::vector<std::uint8_t>> headers(1);
    for (std::size_t at = 0; at < bytes_.size();) {
      if (ended) Fail("page at byte " + std::to_string(at) + " follows the end-of-stream page");
      const std::size_t size = CheckPage(at);
      const std::uint8_t* header = bytes_.data() + at;
      if (Read32(header + 14) != Read32(bytes_.data() + 14)) {
        Fail("page at byte " + std::to_string(at) + " belongs to a second stream; only one is read");
      }
      Gather(at, headers);
      granule = static_cast<std::uint64_t>(Read32(header + 6)) |
                static_cast<std::uint64_t>(Read32(header + 10)) << 32;
      ended = (header[5] & kEndOfStream) != 0;
      at += size;
    }
    if (!ended) Fail("ends without an end-of-stream page: the file is cut short");
    if (headers.size() > 1) CheckComments(headers[1]);
    return granule;
  }

  // Checks that the page at `at` lies inside the file and passes its checksum; returns its size.
  std::size_t CheckPage(std::size_t at) const {
    const std::string page = "page at byte " + std::to_string(at);
    const std::size_t remain = bytes_.size() - at;
    const std::uint8_t* header = bytes_.data() + at;
    if (remain < kPageHeaderBytes) {
      Fail(page + " is cut short: " + std::to_string(remain) + " bytes, a page header is " +
           std::to_string(kPageHeaderBytes));
    }
    if (std::memcmp(header, "OggS", 4) != 0) Fail(page + " does not start with \"OggS\"");
    if (header[4] != 0) Fail(page + " has unsupported Ogg version " + std::to_string(header[4]));
    const std::size_t segments = header[26];
    if (remain < kPageHeaderBytes + segments) Fail(page + " is cut short inside its segment table");
    std::size_t size = kPageHeaderBytes + segments;
    for (std::size_t s = 0; s < segments; ++s) size += header[kPageHeaderBytes + s];
    if (size > remain) {
      Fail(page + " runs past the end of the file: claims " + std::to_string(size) + " bytes, " +
           std::to_string(remain) + " remain");
    }
    if (PageCrc(bytes_.subspan(at, size)) != Read32(header + 22)) Fail(page + " fails its checksum");
    return size;
  }

  // Adds the page at `at`'s segments to the packets in `headers` until the first two are whole.
  void Gather(std::size_t at, std::vector<std::vector<std::uint8_t>>& headers) const {
    const std::uint8_t* header = bytes_.data() + at;
    const std::size_t segments = header[26];
    std::size_t data = at + kPageHeaderBytes + segments;
    for (std::size_t s = 0; s < segments && headers.size() < 3; ++s) {
      const std::size_t lacing = header[kPageHeaderBytes + s];
      if (headers.back().size() + lacing > kMaxHeaderBytes) {
        Fail("a Vorbis header packet is over " + std::to_string(kMaxHeaderBytes >> 10) + " KiB");
      }
      const auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(data);
      headers.back().insert(headers.back().end(), from, from + static_cast<std::ptrdiff_t>(lacing));
      data += lacing;
      if (lacing < 255) headers.emplace_back();
    }
  }

  // stb_vorbis, given a comment count its header cannot hold, sizes its list of them with an
  // overflowing multiplication and writes past it (or fails and frees the list it never made):
  // the comment header is checked to hold the comments it counts first. The decoder checks the
  // rest of the headers itself.
  void CheckComments(std::span<const std::uint8_t> comments) const {
    if (comments.size() < 7 || std::memcmp(comments.data(), "\x03vorbis", 7) != 0) return;
    std::size_t at = 7;
    const auto take = [&](std::size_t n) {
      if (comments.size() - at < n) Fail("the Vorbis comment header runs past its end");
      at += n;
    };
    const auto length = [&] {
      take(4);
      return std::size_t{Read32(comments.data() + at - 4)};
    };
    take(length());  // the vendor
    for (std::size_t count = length(); count > 0; --count) take(length());
    take(1);  // the framing bit
  }

  std::span<const std::uint8_t> bytes_;
  std::string_view source_;
};

}  // namespace

AudioClip LoadOggFromMemory(std::span<const std::uint8_t> bytes, std::string_view name) {
  return OggReader(bytes, name).Read();
}

}  // namespace engine
