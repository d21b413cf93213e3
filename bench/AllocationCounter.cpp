/*
 * Replaces the global operator new and delete so that heap requests from any thread raise one
 * shared counter before they reach the C allocator. Frees leave the counter alone, so it is a
 * running total of requests, and a caller measures work by subtracting two readings.
 */
#include "AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
namespace {

std::atomic<std::uint64_t> gAllocations{0};

void* CountedAlignedAlloc(std::size_t size, std::size_t align) {
  // Relaxed order is enough: the counter is only a tally and publishes no other data.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // The size is rounded up to a multiple of the alignment, as C11 asked of aligned_alloc: 20 bytes
  // at 16 become 32.
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

std::uint64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }

void* CountedMalloc(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which operator new would take for failure and throw.
  return std::malloc(size ? size : 1);
}

}  // namespace bench

// The replacements pair with malloc and free by design; GCC cannot see that through inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = bench::CountedMalloc(size)) return p;
  throw std::bad_alloc();
}
// Forwarding to the single-object form counts an array once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = bench::CountedAlignedAlloc(size, static_cast<std::size_t>(align))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
