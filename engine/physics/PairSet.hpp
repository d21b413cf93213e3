#pragma once
// The set of proxy pairs the broadphase saw overlapping in one update.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A hash set of pair keys (two proxy slots packed into 64 bits, see Key). Clear keeps the storage,
/// so a set refilled every frame allocates only when it must hold more pairs than ever before.
class PairSet {
 public:
  /// The key of the unordered pair {a, b}; a and b are slot indices below UINT32_MAX and differ.
  static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
  }

  /// Empties the set; the storage is kept, and sized for at least `expected` keys without growing.
  void Clear(std::size_t expected);
  /// Adds `key`; false when it was already there.
  bool Insert(std::uint64_t key);
  /// True when `key` is in the set.
  bool Contains(std::uint64_t key) const;
  /// Number of keys in the set.
  std::size_t Size() const { return size_; }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Grow();

  std::vector<std::uint64_t> slots_;
  std::size_t size_ = 0;
  int shift_ = 64;
};

}  // namespace engine
