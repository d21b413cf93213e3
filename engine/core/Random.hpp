#pragma once
#include <cstdint>

namespace engine {

/// The engine's one random generator (seedable, so runs can be reproduced).
class Random {
 public:
  static void Seed(std::uint32_t seed);
  /// An int in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  /// A float in [min, maxInclusive].
  static float Range(float min, float maxInclusive);
  /// A float in [0, 1].
  static float Value();
};

}  // namespace engine
