#include "engine/physics/PairCache.hpp"

#include <bit>

namespace engine {

void PairCache::BeginUpdate() {
  ++update_;
  if (update_ - lastRebuild_ >= kPurgeEvery) Rebuild();
}

bool PairCache::Touch(std::uint64_t key) {
  // At most half full keeps linear probes short.
  if ((size_ + 1) * 2 > cells_.size()) Rebuild();
  const std::uint64_t now = update_ & kStampMask;
  const std::uint64_t previous = (update_ - 1) & kStampMask;
  const std::size_t mask = cells_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    const std::uint64_t cell = cells_[i];
    if (cell >> 16 == key) {
      const std::uint64_t stamp = cell & kStampMask;
      cells_[i] = key << 16 | now;
      return stamp != previous && stamp != now;
    }
    if (cell == 0) {
      cells_[i] = key << 16 | now;
      ++size_;
      return true;
    }
  }
}

void PairCache::Rebuild() {
  // Pairs seen in this update or the previous one are still needed; older ones are gone. They are
  // picked out without a branch: whether a cell is kept is as good as random.
  const std::uint64_t now = update_ & kStampMask;
  const std::uint64_t previous = (update_ - 1) & kStampMask;
  kept_.resize(cells_.size());
  std::size_t live = 0;
  for (std::uint64_t cell : cells_) {
    const std::uint64_t stamp = cell & kStampMask;
    kept_[live] = cell;
    live += (cell != 0) & ((stamp == now) | (stamp == previous));
  }
  // At most a quarter full after a rebuild, so that the next one is many new pairs away.
  std::size_t size = std::max<std::size_t>(16, cells_.size());
  while ((live + 1) * 4 > size) size *= 2;
  cells_.assign(size, 0);
  shift_ = 64 - std::countr_zero(size);
  size_ = live;
  lastRebuild_ = update_;
  const std::size_t mask = size - 1;
  for (std::size_t k = 0; k < live; ++k) {
    std::size_t i = Home(kept_[k] >> 16);
    while (cells_[i] != 0) i = (i + 1) & mask;
    cells_[i] = kept_[k];
  }
}

}  // namespace engine
