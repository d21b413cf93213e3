#include "engine/render/RenderQuality.hpp"

#include <algorithm>
#include <array>

#include "engine/core/Application.hpp"

namespace engine {
namespace {
// Lowest first. The low levels save the fill rate a phone runs out of first: fewer pixels, no
// multisampling, no additive glows; a banded sky and fewer far labels show what was given up. A
// phone's screen at 3 pixels per point has 9 times the pixels of one at 1: the lowest level draws
// one pixel per point, the middle ones 1.5 and 2, the top two the full 3.
constexpr std::array<RenderQuality, 6> kLevels{{
    {"Vary Low", 0.5f, 0, false, 4, 12, 1},
    {"Low", 0.6f, 0, true, 8, 9, 1.5f},
    {"Medium", 0.75f, 2, true, 16, 6, 2},
    {"High", 0.85f, 2, true, 0, 4, 2},
    {"Vary High", 1, 4, true, 0, 2, 3},
    {"Ultra", 1, 4, true, 0, 1, 3},
}};
}  // namespace

const RenderQuality& RenderQuality::ForLevel(int level) {
  return kLevels[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1))];
}

const RenderQuality& RenderQuality::Current() { return ForLevel(Application::QualityLevel()); }

const std::vector<std::string>& RenderQuality::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n(kLevels.size());
    std::transform(kLevels.begin(), kLevels.end(), n.begin(), [](const RenderQuality& q) { return q.name; });
    return n;
  }();
  return names;
}

}  // namespace engine
