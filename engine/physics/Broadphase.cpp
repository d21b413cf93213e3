#include "engine/physics/Broadphase.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

Broadphase::ProxyId Broadphase::CreateProxy(const Aabb& box, std::uintptr_t user, bool trigger) {
  assert(box.Valid() && "proxy box has NaN or min > max");
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    assert(proxies_.size() < UINT32_MAX - 1);
    slot = static_cast<std::uint32_t>(proxies_.size());
    proxies_.emplace_back();
    users_.push_back(0);
  }
  Proxy& p = proxies_[slot];
  p.box = box;
  p.flags = kAlive | (trigger ? kTrigger : 0);
  users_[slot] = user;
  created_.push_back(slot);
  ++liveCount_;
  return {slot, p.generation};
}

void Broadphase::MoveProxy(ProxyId id, const Aabb& box) {
  assert(IsValid(id) && "moving a destroyed proxy");
  assert(box.Valid() && "proxy box has NaN or min > max");
  proxies_[id.index].box = box;
}

void Broadphase::DestroyProxy(ProxyId id) {
  assert(IsValid(id) && "destroying a destroyed proxy");
  Proxy& p = proxies_[id.index];
  p.flags = 0;
  ++p.generation;
  retired_.push_back(id.index);
  --liveCount_;
}

bool Broadphase::IsValid(ProxyId id) const {
  return id.index < proxies_.size() && proxies_[id.index].generation == id.generation &&
         (proxies_[id.index].flags & kAlive) != 0;
}

const Aabb& Broadphase::GetAabb(ProxyId id) const {
  assert(IsValid(id) && "reading a destroyed proxy");
  return proxies_[id.index].box;
}

void Broadphase::UpdatePairs(std::vector<Pair>& newPairs) {
  newPairs.clear();
  SortEntries();
  Sweep(newPairs);
  // Only now can the slots of destroyed proxies be handed out again: until this sweep the pair set
  // still held their pairs, and a new proxy in the same slot would have inherited them.
  freeSlots_.insert(freeSlots_.end(), retired_.begin(), retired_.end());
  retired_.clear();
}

Broadphase::Entry Broadphase::MakeEntry(const Proxy& p, std::uint32_t slot) {
  return {p.box.min.z, p.box.max.z, p.box.min.x, p.box.max.x, p.box.min.y, p.box.max.y, slot,
          p.flags & kTrigger};
}

void Broadphase::SortEntries() {
  // Coherent motion moves a box back by a few places; shifting is cheapest for that. A box that
  // would have to travel further (a teleport, a respawn) is set aside and merged in afterwards, so a
  // long jump costs one pass over the list instead of one shift per place.
  constexpr std::size_t kMaxShift = 32;
  stragglers_.clear();
  Entry* s = sorted_.data();
  const std::size_t n = sorted_.size();
  std::size_t w = 0;
  for (std::size_t r = 0; r < n; ++r) {
    // Refreshing in place is safe: w never passes r, so nothing unread is overwritten.
    const std::uint32_t slot = s[r].slot;
    const Proxy& p = proxies_[slot];
    if ((p.flags & kAlive) == 0) continue;
    const Entry e = MakeEntry(p, slot);
    const std::size_t floor = w > kMaxShift ? w - kMaxShift : 0;
    std::size_t j = w;
    while (j > floor && s[j - 1].minZ > e.minZ) --j;
    if (j > 0 && s[j - 1].minZ > e.minZ) {
      stragglers_.push_back(e);
      continue;
    }
    std::copy_backward(s + j, s + w, s + w + 1);
    s[j] = e;
    ++w;
  }
  for (std::uint32_t slot : created_)
    if ((proxies_[slot].flags & kAlive) != 0) stragglers_.push_back(MakeEntry(proxies_[slot], slot));
  created_.clear();

  const std::size_t k = stragglers_.size();
  sorted_.resize(w + k);
  if (k == 0) return;
  std::sort(stragglers_.begin(), stragglers_.end(),
            [](const Entry& a, const Entry& b) { return a.minZ < b.minZ; });
  s = sorted_.data();
  std::size_t i = w;
  std::size_t d = w + k;
  for (std::size_t j = k; j > 0;) {
    if (i > 0 && s[i - 1].minZ > stragglers_[j - 1].minZ)
      s[--d] = s[--i];
    else
      s[--d] = stragglers_[--j];
  }
}

void Broadphase::Sweep(std::vector<Pair>& newPairs) {
  const PairSet& previous = pairs_[current_];
  PairSet& current = pairs_[1 - current_];
  current.Clear(previous.Size());
  const Entry* s = sorted_.data();
  const std::size_t n = sorted_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry a = s[i];
    // Every box after a starts at or above a.minZ; those starting by a.maxZ overlap it along z.
    for (std::size_t j = i + 1; j < n && s[j].minZ <= a.maxZ; ++j) {
      const Entry& b = s[j];
      // One branch for the whole test: most candidates fail it, and on an axis nobody can predict.
      const bool hit = ((a.trigger | b.trigger) != 0) & (b.minX <= a.maxX) & (a.minX <= b.maxX) &
                       (b.minY <= a.maxY) & (a.minY <= b.maxY);
      if (!hit) continue;
      const std::uint64_t key = PairSet::Key(a.slot, b.slot);
      current.Insert(key);
      if (!previous.Contains(key)) newPairs.push_back(MakePair(a.slot, b.slot));
    }
  }
  current_ = 1 - current_;
}

Broadphase::Pair Broadphase::MakePair(std::uint32_t a, std::uint32_t b) const {
  return {{a, proxies_[a].generation}, {b, proxies_[b].generation}, users_[a], users_[b]};
}

}  // namespace engine
