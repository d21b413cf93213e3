// Feeds arbitrary text to the preference text decoders: they may refuse it with a FormatError, but must
// never crash, and whatever they accept with non-negative pieces must survive being written back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/persistence/PrefsStore.hpp"

namespace {

// NaN never equals itself, yet "nan" written back must read as NaN again.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The stored forms cannot hold a minus sign (it separates the pieces), so only values without one
// are expected to come back.
bool Writable(float v) { return !std::signbit(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using game::PrefsStore;
  try {
    PrefsStore::ParseBool(text);
  } catch (const game::FormatError&) {
  }
  try {
    PrefsStore::ParseLong(text);
  } catch (const game::FormatError&) {
  }
  try {
    const engine::Vec2 v = PrefsStore::ParseVector2(text);
    if (Writable(v.x) && Writable(v.y)) {
      const engine::Vec2 back = PrefsStore::ParseVector2(PrefsStore::FormatVector2(v.x, v.y));
      if (!Same(back.x, v.x) || !Same(back.y, v.y)) std::abort();
    }
  } catch (const game::FormatError&) {
  }
  try {
    const engine::Color c = PrefsStore::ParseColor(text);
    if (Writable(c.r) && Writable(c.g) && Writable(c.b) && Writable(c.a)) {
      const engine::Color back = PrefsStore::ParseColor(PrefsStore::FormatColor(c));
      if (!Same(back.r, c.r) || !Same(back.g, c.g) || !Same(back.b, c.b) || !Same(back.a, c.a)) std::abort();
    }
  } catch (const game::FormatError&) {
  }
  return 0;
}
