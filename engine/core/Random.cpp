#include "engine/core/Random.hpp"

#include <chrono>
#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(Random::kFixedSeed);
  return gen;
}
}  // namespace

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t Random::EntropySeed() {
  std::random_device device;
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  // Some standard libraries fall back to a fixed sequence when no entropy source exists; the clock
  // still tells two launches apart then.
  std::seed_seq mix{device(), device(), static_cast<std::uint32_t>(ticks),
                    static_cast<std::uint32_t>(ticks >> 32)};
  std::uint32_t seed = 0;
  mix.generate(&seed, &seed + 1);
  return seed;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Our own mapping from the 32-bit draws, so every standard library gives the same ints for a
  // seed: the draw times the span, whose high half is the offset (Lemire's multiply-shift). Draws
  // whose low half falls below 2^32 mod span are drawn again, so no offset comes up more often.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  const auto draw = [span] { return static_cast<std::uint64_t>(Generator()()) * span; };
  std::uint64_t product = draw();
  if (static_cast<std::uint32_t>(product) < span) {
    const std::uint32_t rejectBelow = (0u - span) % span;
    while (static_cast<std::uint32_t>(product) < rejectBelow) product = draw();
  }
  return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
  // Both ends reachable: divide by the largest draw rather than one past it.
  return static_cast<float>(static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

}  // namespace engine
