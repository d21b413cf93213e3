#pragma once
// Remembers which proxy pairs overlapped at the last update, so that only new overlaps are reported.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A hash table of the pairs seen at recent updates, each stamped with the last update that saw it.
/// Pairs that stop overlapping are dropped lazily, when the table fills up or every 32768 updates;
/// the storage is kept, so it allocates only when it must hold more pairs than ever before.
class PairCache {
 public:
  /// Largest number of proxy slots a key can name.
  static constexpr std::uint32_t kMaxSlots = 1u << 24;

  /// The key of the unordered pair {a, b}; a and b differ and are below kMaxSlots.
  static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
    // Ordered by masking rather than by a branch: which slot is lower is a coin toss.
    const std::uint32_t lo = b ^ ((a ^ b) & -static_cast<std::uint32_t>(a < b));
    return (std::uint64_t{lo} << 24) | (a ^ b ^ lo);
  }

  /// Starts the next update; Touch calls until the next BeginUpdate belong to it.
  void BeginUpdate();
  /// Records that pair `key` overlaps in this update; true when it did not overlap in the previous
  /// one, i.e. when the overlap is new. Each pair is touched at most once per update.
  bool Touch(std::uint64_t key);
  /// Starts fetching the memory that Touch(key) reads first; a hint only.
  void Prefetch(std::uint64_t key) const {
    if (!cells_.empty()) __builtin_prefetch(&cells_[Home(key)]);
  }

 private:
  // A cell is key << 16 | the low 16 bits of the last update that saw it; 0 is an empty cell (no
  // key is 0, since the two slots of a pair differ). The periodic purge keeps every stamp within
  // 32768 updates of the current one, so 16 bits tell "the previous update" apart from older ones.
  static constexpr std::uint64_t kStampMask = 0xFFFF;
  static constexpr std::uint64_t kPurgeEvery = 32768;

  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Rebuild();

  std::vector<std::uint64_t> cells_;
  std::vector<std::uint64_t> kept_;  // scratch of a rebuild, kept for the next one
  std::size_t size_ = 0;
  int shift_ = 64;
  std::uint64_t update_ = 0;
  std::uint64_t lastRebuild_ = 0;
};

}  // namespace engine
