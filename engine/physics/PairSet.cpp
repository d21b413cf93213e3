/*
 * A hash set in one flat power-of-two array, probed linearly; Insert grows it before it passes
 * half full, so a probe for an absent key always reaches an empty cell and stops.
 */
#include "engine/physics/PairSet.hpp"

#include <algorithm>
#include <bit>

namespace engine {

void PairSet::Clear(std::size_t expected) {
  // Half-full at most keeps linear probes short.
  const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(16, expected * 2));
  if (wanted > slots_.size()) {
    slots_.assign(wanted, kEmpty);
    // Home keeps the top bits of the product: 64 cells give shift 58 and indices 0 to 63.
    shift_ = 64 - std::countr_zero(wanted);
  } else {
    std::fill(slots_.begin(), slots_.end(), kEmpty);
  }
  size_ = 0;
}

bool PairSet::Insert(std::uint64_t key) {
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (slots_[i] == key) return false;
    if (slots_[i] == kEmpty) {
      slots_[i] = key;
      ++size_;
      return true;
    }
  }
}

bool PairSet::Contains(std::uint64_t key) const {
  // Before the first Clear or Insert there are no cells, and the mask would wrap around.
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (slots_[i] == key) return true;
    if (slots_[i] == kEmpty) return false;
  }
}

void PairSet::Grow() {
  std::vector<std::uint64_t> old = std::move(slots_);
  const std::size_t size = std::max<std::size_t>(16, old.size() * 2);
  slots_.assign(size, kEmpty);
  shift_ = 64 - std::countr_zero(size);
  // Insert counts the keys again as it rehashes them for the new shift.
  size_ = 0;
  for (std::uint64_t key : old)
    if (key != kEmpty) Insert(key);
}

}  // namespace engine
