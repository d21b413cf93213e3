// Masks cut what their children draw and where the pointer hits them.
#include <gtest/gtest.h>

#include "engine/scene/TypeRegistry.hpp"
#include "tests/engine/ui/UiWorld.hpp"

namespace {

using engine::Rect;
using engine::Vec2;

// A 400 x 100 button across a 200 x 200 window (centred on the screen) inside a 1000 x 40 one.
constexpr const char* kMasked = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Outer", "components": [{"type": "RectTransform", "sizeDelta": [1000, 40]}, {"type": "RectMask"}],
     "children": [
      {"name": "Window", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "RectMask"}],
       "children": [
        {"name": "Wide", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}, {"type": "Image"},
           {"type": "Button"}]}]}]}]}]})";

class Masks : public test::UiWorld {};

TEST_F(Masks, CutDrawingAndHitsToEveryMaskAbove) {
  Load(kMasked);
  int& clicks = CountClicks("Wide");
  const Rect both{860, 520, 200, 40};  // 1920 x 1080: the two windows' overlap
  for (const engine::UiDrawable& d : Ui().Drawables()) {
    ASSERT_EQ(d.graphic->Owner().Name(), "Wide");
    ASSERT_TRUE(d.clip.has_value());
    EXPECT_EQ(*d.clip, both);
  }
  struct Row {
    Vec2 at;
    int clicks;
  };
  for (const Row& row : {Row{{960, 540}, 1}, Row{{1150, 540}, 1}, Row{{960, 530}, 2}, Row{{960, 575}, 2}}) {
    // Inside both windows, on the button beside the inner one, inside both, below the outer one.
    Click(row.at);
    EXPECT_EQ(clicks, row.clicks) << row.at.x << ", " << row.at.y;
  }
}

}  // namespace
