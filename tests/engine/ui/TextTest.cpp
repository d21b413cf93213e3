/*
 * Checks how text is split into lines for a given width, first with the built-in width estimate,
 * then with an installed measure function, and last through a Text component whose wrap flag turns
 * width-based breaking on or off.
 */
#include <gtest/gtest.h>

#include "engine/render/TextMetrics.hpp"
#include "engine/ui/Text.hpp"

using engine::Text;
using engine::TextMetrics;
using Lines = std::vector<std::string>;

namespace {

// Without a renderer each character is half the font size wide: 10 pixels at 20.
TEST(TextWrap, FallbackEstimateBreaksAtSpacesAndInsideLongWords) {
  // At 10 pixels a character, "ab abcdefgh" in 40 breaks at the space, then cuts the long word
  // every four characters. A line may fill the width exactly, and spaces at a break or at the end
  // are dropped.
  const struct {
    const char* text;
    float width;
    Lines lines;
  } rows[] = {
      {"hello world foo", 60, {"hello", "world", "foo"}},
      {"hello world foo", 110, {"hello world", "foo"}},
      {"hello world foo", 1000, {"hello world foo"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"ab abcdefgh", 40, {"ab", "abcd", "efgh"}},
      {"one\ntwo three", 1000, {"one", "two three"}},
      {"line\n\nafter", 1000, {"line", "", "after"}},
      {"fits      ", 40, {"fits"}},
      {"", 100, {""}},
      {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 40, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},  // été été
  };
  for (const auto& row : rows)
    EXPECT_EQ(Text::WrapLines(row.text, row.width, 20, false), row.lines) << row.text;
  EXPECT_FLOAT_EQ(TextMetrics::MeasureWidth("\xC3\xA9t\xC3\xA9", 20, false), 30) << "characters, not bytes";
}

float Monospace(std::string_view s, float px, bool bold) {
  return static_cast<float>(s.size()) * px * (bold ? 1.0f : 0.25f);
}

TEST(TextWrap, InstalledMeasureFunctionDecides) {
  // The function is shared by all measuring, so it must be reset below or later tests would use
  // it.
  TextMetrics::SetMeasureFunction(&Monospace);
  EXPECT_EQ(Text::WrapLines("hello world foo", 60, 20, false), (Lines{"hello world", "foo"}));
  EXPECT_EQ(Text::WrapLines("ab cd", 40, 20, true), (Lines{"ab", "cd"}));
  EXPECT_FLOAT_EQ(TextMetrics::MeasureWidth("abcd", 10, true), 40);
  TextMetrics::SetMeasureFunction(nullptr);
  EXPECT_FLOAT_EQ(TextMetrics::MeasureWidth("abcd", 10, true), 20);
}

TEST(TextWrap, LayoutLinesFollowsTheWrapFlag) {
  Text label;
  label.text = "Vary Low [20]\nnext";
  label.wrap = false;
  EXPECT_EQ(label.LayoutLines(40, 20), (Lines{"Vary Low [20]", "next"}));
  label.wrap = true;
  // "Vary Low" takes 80 of the 90 pixels; adding "[20]" would need 130.
  EXPECT_EQ(label.LayoutLines(90, 20), (Lines{"Vary Low", "[20]", "next"}));
}

}  // namespace
