#pragma once
#include <cstdint>

namespace engine {

/// The engine's one random generator (seedable, so runs can be reproduced).
class Random {
 public:
  /// The seed every Engine starts from unless told otherwise, so tests and benchmarks repeat.
  static constexpr std::uint32_t kFixedSeed = 5489u;
  static void Seed(std::uint32_t seed);
  /// A seed that differs from launch to launch: the system's entropy source mixed with the clock
  /// (the clock alone where the entropy source is a fixed sequence).
  static std::uint32_t EntropySeed();
  /// An int in [min, maxExclusive), each as likely; min when the range is empty (nothing is drawn).
  /// The engine maps the generator's draws itself, so a seed gives the same values on every build.
  static int Range(int min, int maxExclusive);
  /// A float in [min, maxInclusive].
  static float Range(float min, float maxInclusive);
  /// A float in [0, 1].
  static float Value();
};

}  // namespace engine
