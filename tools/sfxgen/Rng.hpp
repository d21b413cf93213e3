#pragma once
#include <cstdint>

namespace sfxgen {

/// A tiny xorshift generator: the same seed gives the same noise on every machine and compiler,
/// which the standard library's distributions do not promise.
class Rng {
 public:
  /// A zero seed is replaced, since xorshift would stay at zero for ever.
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  /// Uniform in [-1, 1).
  float Bipolar() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
  /// Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

 private:
  std::uint32_t state_;
};

}  // namespace sfxgen
