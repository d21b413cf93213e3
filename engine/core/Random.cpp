#include "engine/core/Random.hpp"

#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(5489u);
  return gen;
}
}  // namespace

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(Generator());
}

float Random::Value() {
  // Both ends reachable: divide by the largest draw rather than one past it.
  return static_cast<float>(static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

}  // namespace engine
