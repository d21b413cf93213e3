#include "engine/physics/Broadphase.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace engine {
namespace {
constexpr std::uint32_t kGoneSlot = UINT32_MAX;  // a sort key of a destroyed proxy

// Four lanes of the target's vector unit (SSE, NEON), through the compiler's vector extension.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

F4 Load(const float* p) {
  F4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

I4 Load(const std::uint32_t* p) {
  I4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One bit per lane of two all-or-nothing lane masks: the lanes of lo in bits 0-3, of hi in 4-7.
unsigned Bits(I4 lo, I4 hi) {
  const I4 m = (lo & I4{1, 2, 4, 8}) | (hi & I4{16, 32, 64, 128});
  return static_cast<unsigned>(m[0] | m[1] | m[2] | m[3]);
}

}  // namespace

Broadphase::ProxyId Broadphase::CreateProxy(const Aabb& box, std::uintptr_t user, bool trigger) {
  assert(box.Valid() && "proxy box has NaN or min > max");
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    assert(proxies_.size() < PairCache::kMaxSlots && "too many proxies");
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

void Broadphase::UpdatePairs(std::vector<Pair>& newPairs) {
  newPairs.clear();
  SortKeys();
  FillColumns();
  Sweep(newPairs);
  // Only now can the slots of destroyed proxies be handed out again: a proxy created in such a slot
  // before this update would have met the destroyed one's pairs as seen at the previous update.
  freeSlots_.insert(freeSlots_.end(), retired_.begin(), retired_.end());
  retired_.clear();
}

void Broadphase::SortKeys() {
  RefreshKeys();
  const std::size_t placed = ShiftKeys();
  for (std::uint32_t slot : created_)
    if ((proxies_[slot].flags & kAlive) != 0) stragglers_.push_back({proxies_[slot].box.min.z, slot});
  created_.clear();
  MergeStragglers(placed);
}

void Broadphase::RefreshKeys() {
  SortKey* keys = keys_.data();
  const std::size_t n = keys_.size();
  // In a loop without branches, so that the reads of scattered proxies overlap.
  constexpr std::size_t kAhead = 16;
  for (std::size_t r = 0; r < n; ++r) {
    if (r + kAhead < n) __builtin_prefetch(&proxies_[keys[r + kAhead].slot]);
    const Proxy& p = proxies_[keys[r].slot];
    keys[r] = {p.box.min.z, (p.flags & kAlive) != 0 ? keys[r].slot : kGoneSlot};
  }
}

std::size_t Broadphase::ShiftKeys() {
  // Coherent motion moves a box back by a few places; shifting is cheapest for that. A box that
  // would have to travel further (a teleport, a respawn) is set aside and merged in afterwards, so a
  // long jump costs one pass over the list instead of one shift per place.
  constexpr std::size_t kMaxShift = 32;
  constexpr std::size_t kWindow = 4;
  SortKey* keys = keys_.data();
  const std::size_t n = keys_.size();
  stragglers_.clear();
  std::size_t w = 0;
  for (std::size_t r = 0; r < n; ++r) {
    // w never passes r, so nothing unread is overwritten.
    const SortKey e = keys[r];
    if (e.slot == kGoneSlot) continue;
    std::size_t later = kWindow;
    if (w >= kWindow) {
      later = 0;
      for (std::size_t t = 1; t <= kWindow; ++t) later += keys[w - t].minZ > e.minZ;
    }
    if (later < kWindow) {
      // Most keys move by a place or two, in a pattern no branch predictor can learn, so the last
      // few keys are shifted by index arithmetic instead: key w - t moves up when t <= later.
      for (std::size_t t = 0; t < kWindow; ++t) keys[w - t] = keys[w - t - (t < later)];
      keys[w - later] = e;
      ++w;
      continue;
    }
    const std::size_t floor = w > kMaxShift ? w - kMaxShift : 0;
    std::size_t j = w;
    while (j > floor && keys[j - 1].minZ > e.minZ) --j;
    if (j > 0 && keys[j - 1].minZ > e.minZ) {
      stragglers_.push_back(e);
      continue;
    }
    std::copy_backward(keys + j, keys + w, keys + w + 1);
    keys[j] = e;
    ++w;
  }
  return w;
}

void Broadphase::MergeStragglers(std::size_t placed) {
  const std::size_t k = stragglers_.size();
  keys_.resize(placed + k);
  if (k == 0) return;
  std::sort(stragglers_.begin(), stragglers_.end(),
            [](const SortKey& a, const SortKey& b) { return a.minZ < b.minZ; });
  SortKey* keys = keys_.data();
  std::size_t i = placed;
  std::size_t d = placed + k;
  for (std::size_t j = k; j > 0;) {
    if (i > 0 && keys[i - 1].minZ > stragglers_[j - 1].minZ)
      keys[--d] = keys[--i];
    else
      keys[--d] = stragglers_[--j];
  }
}

void Broadphase::FillColumns() {
  const std::size_t n = keys_.size();
  Columns& c = columns_;
  for (std::vector<float>* column : {&c.minZ, &c.maxZ, &c.minX, &c.maxX, &c.minY, &c.maxY})
    column->resize(n + kBlock);
  c.tag.resize(n + kBlock);
  constexpr std::size_t kAhead = 16;
  for (std::size_t r = 0; r < n; ++r) {
    if (r + kAhead < n) __builtin_prefetch(&proxies_[keys_[r + kAhead].slot]);
    const std::uint32_t slot = keys_[r].slot;
    const Proxy& p = proxies_[slot];
    c.minZ[r] = p.box.min.z;
    c.maxZ[r] = p.box.max.z;
    c.minX[r] = p.box.min.x;
    c.maxX[r] = p.box.max.x;
    c.minY[r] = p.box.min.y;
    c.maxY[r] = p.box.max.y;
    c.tag[r] = slot << 2 | p.flags;
  }
  // NaN compares false with everything: the padding rows are never hit and end every scan.
  for (std::size_t r = n; r < n + kBlock; ++r) {
    c.minZ[r] = std::numeric_limits<float>::quiet_NaN();
    c.maxZ[r] = c.minX[r] = c.maxX[r] = c.minY[r] = c.maxY[r] = 0;
    c.tag[r] = 0;
  }
}

void Broadphase::Sweep(std::vector<Pair>& newPairs) {
  const Columns& c = columns_;
  const float* minZ = c.minZ.data();
  const float* minX = c.minX.data();
  const float* maxX = c.maxX.data();
  const float* minY = c.minY.data();
  const float* maxY = c.maxY.data();
  const std::uint32_t* tag = c.tag.data();
  const std::size_t n = keys_.size();
  // Sized to the proxy count up front: a pair or so per proxy then never grows them in steady state.
  if (blocks_.size() < n) blocks_.resize(n);
  hits_.reserve(n);
  std::size_t found = 0;
  HitBlock* blocks = blocks_.data();
  std::size_t room = blocks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Every row after i starts at or above minZ[i]; those starting by maxZ[i] overlap it along z.
    // They are tested a block at a time with vector compares, and every block is written down
    // whether it hit or not: few boxes are in reach, and which of them fail, on which axis, and
    // whether any hits, no branch predictor can guess.
    const float reach = c.maxZ[i];
    const F4 aMaxZ = F4{} + reach, aMinX = F4{} + minX[i], aMaxX = F4{} + maxX[i];
    const F4 aMinY = F4{} + minY[i], aMaxY = F4{} + maxY[i];
    const I4 aTrigger = I4{} + static_cast<std::int32_t>(tag[i] & kTrigger);
    for (std::size_t j = i + 1;; j += kBlock) {
      I4 hit[2];
      for (std::size_t v = 0; v < 2; ++v) {
        const std::size_t b = j + 4 * v;
        hit[v] = (Load(minZ + b) <= aMaxZ) & (Load(minX + b) <= aMaxX) & (aMinX <= Load(maxX + b)) &
                 (Load(minY + b) <= aMaxY) & (aMinY <= Load(maxY + b)) &
                 (((Load(tag + b) | aTrigger) & static_cast<std::int32_t>(kTrigger)) != 0);
      }
      if (found == room) {
        blocks_.resize(std::max<std::size_t>(64, room * 2));  // a crowd denser than that
        blocks = blocks_.data();
        room = blocks_.size();
      }
      const unsigned bits = Bits(hit[0], hit[1]);
      blocks[found] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), bits};
      found += bits != 0;
      if (!(minZ[j + kBlock - 1] <= reach)) break;
    }
  }

  hits_.clear();
  for (std::size_t f = 0; f < found; ++f) {
    const HitBlock& block = blocks[f];
    const std::uint32_t a = tag[block.first] >> 2;
    for (unsigned bits = block.bits; bits != 0; bits &= bits - 1)
      hits_.push_back(PairCache::Key(a, tag[block.start + std::countr_zero(bits)] >> 2));
  }

  // The cache is probed in a pass of its own so that its scattered reads can be fetched ahead.
  pairs_.BeginUpdate();
  constexpr std::size_t kAhead = 8;
  const std::size_t count = hits_.size();
  for (std::size_t h = 0; h < count; ++h) {
    if (h + kAhead < count) pairs_.Prefetch(hits_[h + kAhead]);
    const std::uint64_t key = hits_[h];
    if (pairs_.Touch(key))
      newPairs.push_back(MakePair(static_cast<std::uint32_t>(key >> 24),
                                  static_cast<std::uint32_t>(key & (PairCache::kMaxSlots - 1))));
  }
  pairCount_ = count;
}

Broadphase::Pair Broadphase::MakePair(std::uint32_t a, std::uint32_t b) const {
  return {{a, proxies_[a].generation}, {b, proxies_[b].generation}, users_[a], users_[b]};
}

}  // namespace engine
