// Where the game's window opens for the displays players have, worked out without a screen.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "backends/sdl/WindowPlacement.hpp"

namespace {

using engine::ScreenRect;
using engine::WindowBorders;

// Rectangles are x, y, width, height and describe the client area, without the frame. That is why
// a default window under a 30-pixel title bar can start at y 30.
struct FitCase {
  const char* name;
  // May be empty: the window is then 1280x720 at 0, 0.
  std::vector<ScreenRect> usable;  // the main display first
  WindowBorders borders;
  // Kept if a single display holds it with its frame. A title bar of 30 above y 10 would start at
  // -20, so that place is refused. Near the end of int, 2147483000 + 800 no longer fits an int, so
  // the check must not add them as ints.
  std::optional<ScreenRect> remembered;
  int width, height;  // asked for at launch; 0 x 0: none
  ScreenRect expected;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

constexpr WindowBorders kNone{};
// Adds 2 to the width and 31 to the height of the client area.
constexpr WindowBorders kTitleBar{30, 1, 1, 1};  // top, left, bottom, right

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, OpensInsideTheUsableAreaAt16x9UnlessAStoredOrAskedPlaceHolds) {
  const FitCase& c = GetParam();
  // A size asked for at launch goes before a remembered place, as the "asked" row has both; the
  // fitted default comes last.
  const ScreenRect got = engine::ChooseWindow(c.usable, c.borders, c.remembered, c.width, c.height);
  EXPECT_EQ(got, c.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height;
}

// The default grows in whole steps of 16x9. With a taskbar and frame, 1918x1009 is left for the
// client area: 1918 / 16 gives 119 steps, 1009 / 9 gives 112, and the smaller makes 1792x1008.
// Centring the framed 1794x1039 leaves 63 and 0, and the border and title bar move the client area
// to 64, 30. At least one step is kept, so a screen smaller than the frame gets 16x9 and a
// negative x. An asked size too big to centre starts at the display's corner plus the frame: 1,
// 30.
INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFit,
    ::testing::Values(
        // The fitted default: the largest 16:9 client area, centred, frame included.
        FitCase{"fullhd", {{0, 0, 1920, 1080}}, kNone, {}, 0, 0, {0, 0, 1920, 1080}},
        FitCase{"fullhd_taskbar_and_frame", {{0, 0, 1920, 1040}}, kTitleBar, {}, 0, 0, {64, 30, 1792, 1008}},
        FitCase{"xga_4x3", {{0, 0, 1024, 768}}, kNone, {}, 0, 0, {0, 96, 1024, 576}},
        FitCase{"xga_with_frame", {{0, 0, 1024, 768}}, kTitleBar, {}, 0, 0, {8, 115, 1008, 567}},
        FitCase{"laptop_1366", {{0, 0, 1366, 768}}, kNone, {}, 0, 0, {3, 1, 1360, 765}},
        FitCase{"laptop_1366_panel", {{0, 27, 1366, 741}}, kTitleBar, {}, 0, 0, {59, 61, 1248, 702}},
        FitCase{"portrait", {{0, 0, 1080, 1920}}, kNone, {}, 0, 0, {4, 658, 1072, 603}},
        FitCase{"second_display_left", {{1920, 0, 1280, 1024}}, kNone, {}, 0, 0, {1920, 152, 1280, 720}},
        FitCase{"tiny", {{0, 0, 200, 100}}, kNone, {}, 0, 0, {12, 0, 176, 99}},
        FitCase{"smaller_than_its_frame", {{0, 0, 10, 20}}, kTitleBar, {}, 0, 0, {-3, 20, 16, 9}},
        FitCase{"no_display_known", {}, kNone, {}, 0, 0, {0, 0, 1280, 720}},
        // Stored places: kept while they fit one display with their frame, else the default.
        FitCase{"stored_fits",
                {{0, 0, 1920, 1080}},
                kTitleBar,
                ScreenRect{100, 80, 800, 600},
                0,
                0,
                {100, 80, 800, 600}},
        FitCase{"stored_on_the_second_display",
                {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}},
                kNone,
                ScreenRect{2000, 100, 1000, 700},
                0,
                0,
                {2000, 100, 1000, 700}},
        FitCase{"stored_display_gone",
                {{0, 0, 1920, 1080}},
                kNone,
                ScreenRect{2000, 100, 1000, 700},
                0,
                0,
                {0, 0, 1920, 1080}},
        FitCase{"stored_larger_than_the_screen_now",
                {{0, 0, 1024, 768}},
                kNone,
                ScreenRect{0, 0, 1280, 720},
                0,
                0,
                {0, 96, 1024, 576}},
        FitCase{"stored_title_bar_off_the_top",
                {{0, 0, 1920, 1080}},
                kTitleBar,
                ScreenRect{100, 10, 800, 600},
                0,
                0,
                {32, 32, 1856, 1044}},
        FitCase{"stored_across_two_displays",
                {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}},
                kNone,
                ScreenRect{1500, 100, 1000, 600},
                0,
                0,
                {0, 0, 1920, 1080}},
        FitCase{"stored_too_small",
                {{0, 0, 1920, 1080}},
                kNone,
                ScreenRect{10, 10, 100, 50},
                0,
                0,
                {0, 0, 1920, 1080}},
        FitCase{"stored_negative_size",
                {{0, 0, 1920, 1080}},
                kNone,
                ScreenRect{10, 10, -800, 600},
                0,
                0,
                {0, 0, 1920, 1080}},
        FitCase{"stored_at_the_edge_of_int",
                {{0, 0, 1920, 1080}},
                kNone,
                ScreenRect{2147483000, 0, 800, 600},
                0,
                0,
                {0, 0, 1920, 1080}},
        // A size asked for at launch is kept, centred, its top-left corner on the main display.
        FitCase{
            "asked", {{0, 0, 1920, 1080}}, kNone, ScreenRect{5, 5, 800, 600}, 960, 540, {480, 270, 960, 540}},
        FitCase{"asked_larger_than_the_screen",
                {{0, 0, 1024, 768}},
                kTitleBar,
                {},
                1920,
                1080,
                {1, 30, 1920, 1080}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
