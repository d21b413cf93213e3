// Feeds arbitrary bytes to the Ogg Vorbis reader twice: as they are, and with every page's
// checksum made right, so that changes get past the page checks into the decoder. Each time it
// must either refuse them with a WavError or return a mono or stereo clip of whole frames.
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace {

// The Ogg page checksum (CRC-32, polynomial 0x04C11DB7, not reflected), bit by bit.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= static_cast<std::uint32_t>(p[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ ((crc & 0x80000000u) ? 0x04C11DB7u : 0u);
  }
  return crc;
}

// Gives each whole page found at the start of `ogg` its right checksum.
void FixChecksums(std::vector<std::uint8_t>& ogg) {
  std::size_t at = 0;
  while (ogg.size() - at >= 27 && ogg.size() - at >= 27u + ogg[at + 26]) {
    std::size_t size = 27u + ogg[at + 26];
    for (std::size_t s = 0; s < ogg[at + 26]; ++s) size += ogg[at + 27 + s];
    if (size > ogg.size() - at) return;
    for (std::size_t k = 22; k < 26; ++k) ogg[at + k] = 0;
    const std::uint32_t crc = Crc(ogg.data() + at, size);
    for (std::size_t k = 0; k < 4; ++k) ogg[at + 22 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
    at += size;
  }
}

void Check(const std::vector<std::uint8_t>& bytes) {
  engine::AudioClip clip;
  try {
    clip = engine::LoadOggFromMemory(bytes, "fuzz.ogg");
  } catch (const engine::WavError&) {
    return;
  }
  if (clip.channels < 1 || clip.channels > 2 ||
      clip.samples.size() % static_cast<std::size_t>(clip.channels)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  Check(bytes);
  FixChecksums(bytes);
  Check(bytes);
  return 0;
}
