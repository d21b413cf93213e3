// Heap allocation counting shared by every benchmark of gatehold_bench. The global operator new
// can be replaced once per program, so the replacements live in AllocationCounter.cpp and the
// benchmarks read the count before and after the work they measure.
#pragma once
#include <cstddef>
#include <cstdint>

namespace bench {

/// Heap allocations made by the whole process since it started (every thread, every library
/// that allocates through operator new or CountedMalloc).
std::uint64_t Allocations();

/// malloc that counts, for libraries with an allocator hook of their own (Bullet's). Free the
/// result with std::free.
void* CountedMalloc(std::size_t size);

}  // namespace bench
